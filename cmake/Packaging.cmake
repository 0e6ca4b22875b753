# The Debian package an administrator installs with
#   apt install ./kavro_<version>_amd64.deb
# Built from this build tree by `cpack -G DEB` (scripts/build-deb.sh).
# Everything goes under /usr: the program and what stands beside it in
# /usr/lib/kavro, the `kavro` command in /usr/bin, the desktop entry and its
# icon in /usr/share. The package has no maintainer scripts: the data files
# live in the users' own folders, and nothing in the package touches them.

# cpack packages what the build made. Without this, cpack would first build
# every target, all the tests among them, before it installs into its folder.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(KAVRO_PACKAGE_MAINTAINER "KAVRO developers <kavro@example.org>"
    CACHE STRING "Maintainer named in the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kavro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Client records, documents and organiser for a therapy practice")
set(CPACK_PACKAGE_DESCRIPTION [[
KAVRO keeps the client records of a practice that works with children
and their families: medical details, documents, session notes and
notes, an organiser and general documents, all in one encrypted data
file in the user's own folder.]])

set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KAVRO_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
set(CPACK_DEBIAN_FILE_NAME kavro_${PROJECT_VERSION}_amd64.deb)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The libraries the program links (Qt, SQLCipher, libsodium, ...) are found by
# dpkg-shlibdeps (package dpkg-dev); only what it cannot see is listed here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Printouts name Arial and Times New Roman, drawn with their metric twins;
# toolbar icons fall back to Adwaita where the desktop has no icon theme.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, adwaita-icon-theme")
# Chinese and Japanese text in letters; help, guide and saved printouts open
# in the desktop's own viewer.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei, xdg-utils")
# Word documents are opened and saved through LibreOffice when it is there.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libreoffice-writer | libreoffice-writer-nogui")

include(CPack)
