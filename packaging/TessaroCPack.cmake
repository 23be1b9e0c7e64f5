# `cmake --build <dir> --target package` makes a Debian package of what
# `cmake --install` installs, under /usr, with its library dependencies found
# by dpkg-shlibdeps.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessaro)
set(CPACK_PACKAGE_VENDOR Orbelworks)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Orbelworks <support@orbelworks.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "split one mail database into several")
set(CPACK_PACKAGE_DESCRIPTION
    "Orbelworks Tessaro splits one mail database (an .nsf file) into several new
ones: by size, by date, by sender address, all selected folders into one
database, or one database per folder. The source is only ever read.

The package holds the wizard tessaro, the command-line program tessaro-split
that makes the same splits without a display, and tessaro-store, which makes
and inspects mail stores.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION mail)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.orbelworks.example/tessaro")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
