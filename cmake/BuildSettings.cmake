# Build settings that the program reads as compile-time constants.
# Each must be a well-formed absolute https URL; anything else stops the configure step.
set(INKLIFT_RELEASES_URL "https://releases.inklift.app/releases.json" CACHE STRING
    "Release feed that the update checker downloads (https, path /releases.json)")
set(INKLIFT_WEB_SEARCH_ENDPOINT "https://duckduckgo.com" CACHE STRING
    "Scheme and host of the web search opened by the result window (https)")

# inklift_require_https_url(NAME VALUE): stops the configure step unless VALUE has the form
# https://host[:port][/path][?query], where host is a DNS name or an IPv4 address, port is 1-65535,
# and path and query hold only URL characters (no spaces, quotes, backslashes, ";" or "#", and "%"
# only as %HH), so that the value is usable as it stands and safe inside a C string literal.
# The first fault found is the one reported.
function(_inklift_url_fault text)
  if(reason STREQUAL "")
    set(reason "${text}" PARENT_SCOPE)
  endif()
endfunction()

function(inklift_require_https_url name value)
  set(label "[A-Za-z0-9]([-A-Za-z0-9]*[A-Za-z0-9])?")
  string(REPEAT "[^.]" 64 long_label)
  set(reason "")
  if(NOT value MATCHES "^https://([^/?#]*)(.*)$")
    _inklift_url_fault("it does not start with https://")
  else()
    set(host "${CMAKE_MATCH_1}")
    set(rest "${CMAKE_MATCH_2}")
    set(port "")
    set(has_port FALSE)
    if(host MATCHES "^([^:]*):(.*)$")
      set(host "${CMAKE_MATCH_1}")
      set(port "${CMAKE_MATCH_2}")
      set(has_port TRUE)
    endif()
    string(LENGTH "${host}" host_length)
    if(host STREQUAL "")
      _inklift_url_fault("the host is missing")
    elseif(host MATCHES "^\\[")
      _inklift_url_fault("IPv6 address literals are not supported")
    elseif(host MATCHES "^[0-9.]+$")
      if(NOT host MATCHES "^([0-9]?[0-9]?[0-9])[.]([0-9]?[0-9]?[0-9])[.]([0-9]?[0-9]?[0-9])[.]([0-9]?[0-9]?[0-9])$"
         OR CMAKE_MATCH_1 GREATER 255 OR CMAKE_MATCH_2 GREATER 255 OR CMAKE_MATCH_3 GREATER 255 OR CMAKE_MATCH_4 GREATER 255)
        _inklift_url_fault("the host \"${host}\" is not an IPv4 address")
      endif()
    elseif(NOT host MATCHES "^(${label}[.])*${label}$" OR host MATCHES "${long_label}" OR host_length GREATER 253)
      _inklift_url_fault("the host \"${host}\" is not a DNS name (dot-separated labels of letters, digits and inner hyphens)")
    endif()
    if(has_port AND (NOT port MATCHES "^[0-9]+$" OR port MATCHES "^0*$" OR port MATCHES "[0-9][0-9][0-9][0-9][0-9][0-9]"))
      _inklift_url_fault("the port \"${port}\" is not a number from 1 to 65535")
    elseif(has_port AND port GREATER 65535)
      _inklift_url_fault("the port \"${port}\" is not a number from 1 to 65535")
    endif()
    string(REGEX REPLACE "%[0-9A-Fa-f][0-9A-Fa-f]" "" unescaped "${rest}")
    if(NOT rest MATCHES "^(/[-A-Za-z0-9._~!$&'()*+,=:@/%]*)?([?][-A-Za-z0-9._~!$&'()*+,=:@/?%]*)?$")
      _inklift_url_fault("the path or query holds a character not allowed there (a space, quote, backslash, semicolon, number sign, ...)")
    elseif(unescaped MATCHES "%")
      _inklift_url_fault("a \"%\" is not followed by two hexadecimal digits")
    endif()
  endif()
  if(NOT reason STREQUAL "")
    message(FATAL_ERROR "${name} must be a well-formed absolute https URL (https://host[:port][/path][?query]), "
                        "but it is \"${value}\": ${reason}.")
  endif()
endfunction()
inklift_require_https_url(INKLIFT_RELEASES_URL "${INKLIFT_RELEASES_URL}")
inklift_require_https_url(INKLIFT_WEB_SEARCH_ENDPOINT "${INKLIFT_WEB_SEARCH_ENDPOINT}")

set(INKLIFT_BUILD_NUMBER "1" CACHE STRING "Build number shown beside the version and used to break ties between equal versions")
