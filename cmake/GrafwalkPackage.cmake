# The Debian package that ./scripts/package.sh makes with CPack: everything
# `cmake --install` places, under /usr.
set(GRAFWALK_PACKAGE_MAINTAINER "grafwalk authors <authors@grafwalk.invalid>"
    CACHE STRING "The Maintainer field of the Debian package: a name and a mail address")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME grafwalk)
set(CPACK_PACKAGE_VENDOR "grafwalk authors")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "watch depth-first and breadth-first graph search step by step")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[
grafwalk is a small program for teaching how graph searches work. You draw
an undirected graph of up to 20 vertices and 20 arcs with the mouse, choose
a graph traversal or a path search, depth-first or breadth-first, and watch
a timer grow the search one step at a time, the visited vertices and the
search tree marked in colour. A path search keeps the best path by total arc
length or by number of vertices; a pace control slows a run down, pauses it
and steps through it.

The graph is kept in a plain INI file. grafwalk-cli runs the same searches
without a window and writes their pictures as PNG files, an animated GIF for
slides, or a self-contained HTML page that replays the run in a browser.

The window's texts are in Russian.]=])

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${GRAFWALK_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

include(CPack)
