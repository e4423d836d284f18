# Installs the build into an empty prefix, checks what a desktop and a
# packager check (the menu entry, the AppStream metainfo, the MIME type, the
# icons, the manual pages, the completion, and that the install manifest
# lists every file), then uninstalls and expects the prefix to be empty.
# Expects BUILD_DIR and WORK_DIR.

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")
file(MAKE_DIRECTORY "${prefix}")

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(failed)
        message(FATAL_ERROR "${ARGN} failed (${failed}):\n${out}")
    endif()
endfunction()

run("${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}")

# Every file in the prefix is in the manifest, and the manifest holds no other.
file(GLOB_RECURSE installed LIST_DIRECTORIES false "${prefix}/*")
file(STRINGS "${BUILD_DIR}/install_manifest.txt" manifest)
foreach(file IN LISTS installed)
    list(FIND manifest "${file}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${file} is installed but not in install_manifest.txt")
    endif()
endforeach()
foreach(file IN LISTS manifest)
    if(NOT EXISTS "${file}" AND NOT IS_SYMLINK "${file}")
        message(FATAL_ERROR "install_manifest.txt lists ${file}, which is not installed")
    endif()
endforeach()
foreach(link bin/zarnith-editor bin/zarnith-tool)
    if(NOT IS_SYMLINK "${prefix}/${link}" OR NOT EXISTS "${prefix}/${link}")
        message(FATAL_ERROR "${link} is no link to an installed program")
    endif()
endforeach()

set(share "${prefix}/share")
run(desktop-file-validate "${share}/applications/zarnith-editor.desktop")
file(STRINGS "${share}/applications/zarnith-editor.desktop" types REGEX "^MimeType=")
# (file(STRINGS) escapes the semicolon.)
if(NOT types MATCHES "^MimeType=application/x-zarnith-scenario.?;$")
    message(FATAL_ERROR "the menu entry opens no scenario files: '${types}'")
endif()
run(appstreamcli validate --no-net --pedantic "${share}/metainfo/org.zarnith.editor.metainfo.xml")

# The MIME database built from the type alone (in a folder of its own, so
# that the prefix gets no cache) takes the game's scenario names and no
# other ".ini" name.
set(mime "${WORK_DIR}/mime")
file(MAKE_DIRECTORY "${mime}/packages")
file(COPY "${share}/mime/packages/zarnith-editor.xml" DESTINATION "${mime}/packages")
run(update-mime-database "${mime}")
if(NOT EXISTS "${mime}/application/x-zarnith-scenario.xml")
    message(FATAL_ERROR "update-mime-database made no application/x-zarnith-scenario")
endif()
file(STRINGS "${mime}/globs2" globs REGEX "x-zarnith-scenario")
foreach(glob IN LISTS globs)
    string(REGEX REPLACE "^.*:" "" pattern "${glob}")
    if(pattern STREQUAL "*.ini" OR NOT pattern MATCHES "^scen")
        message(FATAL_ERROR "the scenario type claims '${pattern}'")
    endif()
endforeach()
if(NOT globs)
    message(FATAL_ERROR "the scenario type has no glob")
endif()
file(STRINGS "${mime}/magic" magic REGEX "x-zarnith-scenario")
if(NOT magic)
    message(FATAL_ERROR "the scenario type has no magic")
endif()

# PNG icons of the usual sizes beside the SVG: the size is in the PNG header.
foreach(size 16 32 48 64 128 256)
    set(icon "${share}/icons/hicolor/${size}x${size}/apps/zarnith-editor.png")
    file(READ "${icon}" header LIMIT 24 HEX)
    string(SUBSTRING "${header}" 32 8 width)
    string(SUBSTRING "${header}" 40 8 height)
    math(EXPR width "0x${width}")
    math(EXPR height "0x${height}")
    if(NOT header MATCHES "^89504e47" OR NOT width EQUAL size OR NOT height EQUAL size)
        message(FATAL_ERROR "${icon} is no ${size} x ${size} PNG")
    endif()
endforeach()
if(NOT EXISTS "${share}/icons/hicolor/scalable/apps/zarnith-editor.svg")
    message(FATAL_ERROR "the SVG icon is missing")
endif()

# The manual pages say what --help says, and the tool's names each command.
foreach(program zarnith-editor zarnith-tool)
    set(page "${share}/man/man1/${program}.1")
    file(READ "${page}" text)
    string(TOUPPER "${program}" title)
    if(NOT text MATCHES "^\\.TH ${title} 1" OR NOT text MATCHES "\\.SH DESCRIPTION\n\\.nf\nUsage:")
        message(FATAL_ERROR "${page} is no manual page made from --help:\n${text}")
    endif()
endforeach()
file(READ "${share}/man/man1/zarnith-tool.1" text)
foreach(command info convert render check)
    if(NOT text MATCHES "\\.SS ${command}\n\\.nf\nUsage: zarnith\\\\-tool ${command}")
        message(FATAL_ERROR "the tool's manual page has no section for ${command}")
    endif()
endforeach()
# The completion as bash runs it: the words before, the word being typed,
# what it offers (a command, an option, an option's values).
set(completion "${share}/bash-completion/completions/zarnith-tool")
foreach(case "zarnith-tool|ch|check" "zarnith-tool check|--ru|--rules"
        "zarnith-tool check a.ini --output||text json" "zarnith-tool help|re|render")
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 before)
    list(GET case 1 typed)
    list(GET case 2 expected)
    execute_process(
        COMMAND bash -c [[source "$1"; COMP_WORDS=($2 "$3"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _zarnith_tool; echo "${COMPREPLY[*]}"]]
            bash "${completion}" "${before}" "${typed}"
        OUTPUT_VARIABLE offered OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
    if(failed OR NOT offered STREQUAL expected)
        message(FATAL_ERROR "completing '${before} ${typed}' offers '${offered}', not '${expected}'")
    endif()
endforeach()

execute_process(COMMAND "${CMAKE_COMMAND}" -P "${BUILD_DIR}/cmake_uninstall.cmake"
    RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
    message(FATAL_ERROR "the uninstall failed")
endif()
file(GLOB_RECURSE left LIST_DIRECTORIES true "${prefix}/*")
if(left)
    message(FATAL_ERROR "the uninstall left behind: ${left}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
