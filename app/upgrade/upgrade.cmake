# The self-upgrade: the checker's phases (newest version, change log,
# download) and its status texts, apart from the HTTP fetch, the signature
# check and the start of the new program that come on top of it.
zv_add_sources(app
    download_progress.cpp
    http_fetch_core.cpp
    upgrade_checker.cpp)
# The check of a downloaded program before it may start, and the HTTP fetch
# over the system's HTTP client.
zv_add_sources(app WINDOWS upgrade_verify.cpp http_fetch.cpp upgrade_service.cpp)
# The expected signer of a downloaded program: the display name of the
# maker's code-signing certificate. The tree carries a placeholder; a release
# build sets the real name.
set(ZV_UPGRADE_SIGNER "Zorvel Upgrade Signer (placeholder)" CACHE STRING
    "Display name of the certificate that signs the program's upgrades")
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/upgrade_verify.cpp PROPERTIES
    COMPILE_DEFINITIONS "ZV_UPGRADE_SIGNER=L\"${ZV_UPGRADE_SIGNER}\"")
# The base URL of the upgrade server: a build setting a release sets; the tree
# names none, so that the program setting "upgradeUrl" is required there (a
# check without either says no server is set). The setting overrides it.
set(ZV_UPGRADE_URL "" CACHE STRING
    "Base URL of the program's upgrade server")
# Trees configured while the tree carried a placeholder keep it in their
# cache: drop it.
if(ZV_UPGRADE_URL MATCHES "zorvel\\.invalid")
    set(ZV_UPGRADE_URL "" CACHE STRING "Base URL of the program's upgrade server" FORCE)
endif()
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/upgrade_service.cpp PROPERTIES
    COMPILE_DEFINITIONS "ZV_UPGRADE_URL=\"${ZV_UPGRADE_URL}\"")

# Compiled alone, not in the layer's shared units (cmake/program_units.cmake):
# each shares a file-local name (after it) with another source of the layer
# or with a header that another source includes.
zv_program_alone(
    download_progress.cpp # appendDecimal
)
