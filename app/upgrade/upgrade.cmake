# The self-upgrade: the checker's phases (newest version, change log,
# download) and its status texts, apart from the HTTP fetch, the signature
# check and the start of the new program that come on top of it.
zv_add_sources(app
    download_progress.cpp
    upgrade_checker.cpp)
