# Installation and the Debian package.
#
#   cmake --install <build>              the program, its desktop entry, icons and udev rule
#   cmake --build <build> --target package   meter_<version>_<arch>.deb in <build>
#
# The package always installs under /usr, whatever CMAKE_INSTALL_PREFIX says,
# so that the desktop finds the entry and the icons and udev finds the rule.
include(GNUInstallDirs)

# Relative to the prefix: /usr/lib/udev/rules.d in the package,
# /usr/local/lib/udev/rules.d for a plain `cmake --install`; udev reads both.
# Not CMAKE_INSTALL_LIBDIR, which carries the multiarch triplet on Debian.
set(METER_UDEV_RULES_DIR "lib/udev/rules.d" CACHE STRING
    "Where the udev rule for the meter's USB-serial bridge is installed")
set(METER_PACKAGE_MAINTAINER "Meter developers <meter@example.org>" CACHE STRING
    "Maintainer field of the Debian package")

set(_meter_packaging "${CMAKE_CURRENT_LIST_DIR}/../packaging")

install(TARGETS meter RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${_meter_packaging}/meter.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/../app/resources/meter-icon.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
    RENAME meter.svg)
# The PNGs are renderings of meter-icon.svg at their sizes; render them again
# whenever the picture changes.
foreach(size 16 32 48 64 128 256)
    install(FILES ${_meter_packaging}/icons/${size}x${size}/meter.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${_meter_packaging}/70-meter.rules DESTINATION ${METER_UDEV_RULES_DIR})

# The copyright file, the changelog and the manual page where Debian wants
# them; the last two compressed as Debian compresses them (no name, no time).
install(FILES ${_meter_packaging}/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
foreach(_meter_doc debian/changelog meter.1)
    get_filename_component(_meter_doc_name ${_meter_doc} NAME)
    set(_meter_doc_gz ${CMAKE_BINARY_DIR}/packaging/${_meter_doc_name}.gz)
    add_custom_command(OUTPUT ${_meter_doc_gz}
        COMMAND sh -c "gzip -9n -c '${_meter_packaging}/${_meter_doc}' > '${_meter_doc_gz}'"
        DEPENDS ${_meter_packaging}/${_meter_doc}
        VERBATIM)
endforeach()
add_custom_target(meter_docs ALL DEPENDS
    ${CMAKE_BINARY_DIR}/packaging/changelog.gz ${CMAKE_BINARY_DIR}/packaging/meter.1.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_BINARY_DIR}/packaging/meter.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Maintainer scripts must be executable inside the package, whatever mode the
# checkout gave them.
configure_file(${_meter_packaging}/postinst ${CMAKE_BINARY_DIR}/packaging/postinst COPYONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
                     GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME meter)
set(CPACK_PACKAGE_VENDOR "Meter developers")
set(CPACK_PACKAGE_CONTACT "${METER_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "desktop companion of a hand-held hot-wire anemometer")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_NAME meter)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${METER_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The faces the program draws in: Liberation Sans and Serif for the captions,
# the graph's title, the meter's digits and the toolbar's words (they stand in
# for Arial and SimSun with the same measures, and the layout is made for
# them), DejaVu Sans for the fields and the clock as the default face. Without
# them fontconfig substitutes faces whose lines do not fit the labels. Debian's
# own font packages rather than copies in the program, which is how Debian
# shares fonts between programs. Qt's own translations give the German and
# Turkish editions' message boxes and Save dialog their language. To these
# dpkg-shlibdeps adds the Qt 6 runtime libraries, found from what the program
# links.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-dejavu-core, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/packaging/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The extended description; CPack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "The meter streams its readings over a USB-serial bridge. This program shows a
live picture of the meter's display with clickable keys, the running extremes
of air velocity, temperature, flow and area, and a real-time graph of the four
channels. It records up to 50000 samples and saves them as a text report or a
CSV file, or prints the graph.
A udev rule gives the logged-in user access to the bridge.
This is the ${METER_EDITION} edition.")

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")

include(CPack)
