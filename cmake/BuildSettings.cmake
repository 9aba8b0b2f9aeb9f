# Build settings that the program reads as compile-time constants.
# Each must be a well-formed absolute https URL; anything else stops the configure step.
set(INKLIFT_RELEASES_URL "https://releases.inklift.app/releases.json" CACHE STRING
    "Release feed that the update checker downloads (https, path /releases.json)")
set(INKLIFT_WEB_SEARCH_ENDPOINT "https://duckduckgo.com" CACHE STRING
    "Scheme and host of the web search opened by the result window (https)")

function(inklift_require_https_url name value)
  if(NOT value MATCHES "^https://[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?(:[0-9]+)?(/[^ \t\r\n\"'<>\\\\]*)?$")
    message(FATAL_ERROR "${name} must be a well-formed absolute https URL, but it is \"${value}\".")
  endif()
endfunction()
inklift_require_https_url(INKLIFT_RELEASES_URL "${INKLIFT_RELEASES_URL}")
inklift_require_https_url(INKLIFT_WEB_SEARCH_ENDPOINT "${INKLIFT_WEB_SEARCH_ENDPOINT}")

set(INKLIFT_BUILD_NUMBER "1" CACHE STRING "Build number shown beside the version and used to break ties between equal versions")
