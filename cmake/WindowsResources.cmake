# SPDX-License-Identifier: GPL-3.0-or-later
# windows_resources(TARGET FILE_NAME DESCRIPTION): the icon, the version information made from the
# one version, and the manifest (per-monitor DPI awareness, UTF-8 as the active code page)
# compiled into a Windows executable. Does nothing elsewhere.
function(windows_resources target file_name description)
    if(NOT WIN32)
        return()
    endif()
    set(RC_FILE_NAME ${file_name})
    set(RC_DESCRIPTION ${description})
    set(RC_MANIFEST ${PROJECT_BINARY_DIR}/generated/tallyloom.manifest)
    configure_file(${PROJECT_SOURCE_DIR}/resources/windows/tallyloom.manifest.in ${RC_MANIFEST} @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/resources/windows/tallyloom.rc.in
                   ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc @ONLY)
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    # The resource compiler's dependencies are not scanned: a changed manifest or icon would
    # leave the old one in the executable.
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}.rc PROPERTIES OBJECT_DEPENDS
        "${RC_MANIFEST};${PROJECT_SOURCE_DIR}/resources/icons/tallyloom.ico")
endfunction()
