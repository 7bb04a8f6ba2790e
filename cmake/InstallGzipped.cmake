# SPDX-License-Identifier: GPL-3.0-or-later
# install_gzipped(FILE DESTINATION): installs FILE compressed, as Debian wants manual pages and
# changelogs, with no time stamp or name in the gzip header so that builds repeat exactly.
function(install_gzipped file destination)
    get_filename_component(name ${file} NAME)
    set(compressed ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
    add_custom_command(OUTPUT ${compressed}
                       COMMAND gzip -9nc ${file} > ${compressed}
                       DEPENDS ${file})
    string(MAKE_C_IDENTIFIER "gzip_${name}" target)
    add_custom_target(${target} ALL DEPENDS ${compressed})
    install(FILES ${compressed} DESTINATION ${destination})
endfunction()
