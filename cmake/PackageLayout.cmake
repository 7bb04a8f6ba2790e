# SPDX-License-Identifier: GPL-3.0-or-later
# Read by cpack for each kind of package it makes: what differs between Debian's layout and
# Fedora's, once the files are staged.
if(CPACK_GENERATOR STREQUAL "RPM")
    set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/RpmLayout.cmake")
    # The folders every system already owns are not the package's to claim.
    set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
        /usr/share/applications /usr/share/icons /usr/share/icons/hicolor /usr/share/man
        /usr/share/man/man1 /usr/share/metainfo /usr/share/bash-completion
        /usr/share/bash-completion/completions /usr/share/zsh /usr/share/zsh/site-functions
        /usr/share/fish /usr/share/fish/vendor_completions.d /usr/share/licenses)
    foreach(size 16x16 32x32 48x48 64x64 128x128 256x256 scalable)
        list(APPEND CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION /usr/share/icons/hicolor/${size}
             /usr/share/icons/hicolor/${size}/apps)
    endforeach()
    set(CPACK_RPM_USER_FILELIST "%license /usr/share/licenses/tallyloom/LICENSE")
endif()
