# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack on the staged files of the RPM, which differ from Debian's in three places:
# Fedora's zsh reads completions from site-functions, the licence lies under /usr/share/licenses,
# and the history is the package's own changelog, so Debian's copyright and changelog files go.
foreach(staged ${CPACK_TEMPORARY_INSTALL_DIRECTORY} ${CPACK_TEMPORARY_DIRECTORY})
    set(share ${staged}/usr/share)
    if(EXISTS ${share}/zsh/vendor-completions)
        file(MAKE_DIRECTORY ${share}/zsh/site-functions)
        file(RENAME ${share}/zsh/vendor-completions/_tallyloom-cli
             ${share}/zsh/site-functions/_tallyloom-cli)
        file(REMOVE_RECURSE ${share}/zsh/vendor-completions ${share}/doc)
        file(MAKE_DIRECTORY ${share}/licenses/tallyloom)
        file(COPY_FILE ${CPACK_RESOURCE_FILE_LICENSE} ${share}/licenses/tallyloom/LICENSE)
    endif()
endforeach()
