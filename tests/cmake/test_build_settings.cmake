# Runs cmake/BuildSettings.cmake in script mode with good and bad values of each URL setting and
# checks that the good ones pass and each bad one stops with its reason.
# Usage: cmake -DSOURCE_DIR=<repository> -P test_build_settings.cmake
set(cases
  "https://releases.inklift.app/releases.json|"
  "https://127.0.0.1:8443/releases.json|"
  "https://duckduckgo.com|"
  "https://a-b.example/p%41th/x.json?channel=beta&v=1|"
  "http://releases.inklift.app/releases.json|it does not start with https://"
  "HTTPS://releases.inklift.app/|it does not start with https://"
  " https://releases.inklift.app/|it does not start with https://"
  "releases.inklift.app/releases.json|it does not start with https://"
  "https:///releases.json|the host is missing"
  "https://a..b/releases.json|the host \"a..b\" is not a DNS name"
  "https://-inklift.app/|the host \"-inklift.app\" is not a DNS name"
  "https://user@inklift.app/|the host \"user@inklift.app\" is not a DNS name"
  "https://256.0.0.1/|the host \"256.0.0.1\" is not an IPv4 address"
  "https://[::1]/releases.json|IPv6 address literals are not supported"
  "https://inklift.app:0/|the port \"0\" is not a number from 1 to 65535"
  "https://inklift.app:65536/|the port \"65536\" is not a number from 1 to 65535"
  "https://inklift.app:/|the port \"\" is not a number from 1 to 65535"
  "https://inklift.app/a b|the path or query holds a character not allowed there"
  "https://inklift.app/a\"b|the path or query holds a character not allowed there"
  "https://inklift.app/a\\b|the path or query holds a character not allowed there"
  "https://inklift.app/releases.json#top|the path or query holds a character not allowed there"
  "https://inklift.app/%zz|a \"%\" is not followed by two hexadecimal digits"
)
set(failures 0)
foreach(case IN LISTS cases)
  string(FIND "${case}" "|" bar REVERSE)
  string(SUBSTRING "${case}" 0 ${bar} url)
  math(EXPR reason_start "${bar} + 1")
  string(SUBSTRING "${case}" ${reason_start} -1 reason)
  foreach(setting INKLIFT_RELEASES_URL INKLIFT_WEB_SEARCH_ENDPOINT)
    execute_process(COMMAND ${CMAKE_COMMAND} "-D${setting}=${url}" -P ${SOURCE_DIR}/cmake/BuildSettings.cmake
                    RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
    string(REGEX REPLACE "[ \n]+" " " errors "${errors}")
    if(reason STREQUAL "")
      set(ok FALSE)
      if(result EQUAL 0)
        set(ok TRUE)
      endif()
    else()
      string(FIND "${errors}" "${setting} must be a well-formed absolute https URL" names_setting)
      string(FIND "${errors}" "${reason}" gives_reason)
      set(ok FALSE)
      if(NOT result EQUAL 0 AND names_setting GREATER -1 AND gives_reason GREATER -1)
        set(ok TRUE)
      endif()
    endif()
    if(NOT ok)
      math(EXPR failures "${failures} + 1")
      message("FAIL: ${setting}=\"${url}\" (expected: ${reason}) gave ${result}: ${errors}")
    endif()
  endforeach()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} build setting checks failed")
endif()
