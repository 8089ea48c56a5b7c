# Writes the page's service worker with the files it keeps and the version
# of this build of the page: a digest of those files, so that any change
# makes a new one.
#   cmake -DSITE=dir -DTEMPLATE=sw.js "-DFILES=index.html page.js ..." -P SiteVersion.cmake
separate_arguments(files UNIX_COMMAND "${FILES}")
set(digests "")
foreach(file ${files})
    file(SHA256 "${SITE}/${file}" digest)
    string(APPEND digests "${digest}")
endforeach()
string(SHA256 SITE_VERSION "${digests}")
string(SUBSTRING "${SITE_VERSION}" 0 16 SITE_VERSION)
# The page itself is kept as the site's address, as it is opened.
list(TRANSFORM files REPLACE "^index\\.html$" "./")
list(JOIN files "', '" SITE_FILES)
configure_file("${TEMPLATE}" "${SITE}/sw.js" @ONLY)
