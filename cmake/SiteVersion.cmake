# Writes the page's service worker with the version of this build of the
# page: a digest of the files it keeps, so that any change makes a new one.
#   cmake -DSITE=dir -DTEMPLATE=sw.js -P SiteVersion.cmake
set(digests "")
foreach(file index.html page.js page.css hoofbeat.js hoofbeat.wasm manifest.webmanifest icon-192.png icon-512.png)
    file(SHA256 "${SITE}/${file}" digest)
    string(APPEND digests "${digest}")
endforeach()
string(SHA256 SITE_VERSION "${digests}")
string(SUBSTRING "${SITE_VERSION}" 0 16 SITE_VERSION)
configure_file("${TEMPLATE}" "${SITE}/sw.js" @ONLY)
