# Writes a manual page from a program's own --help, at build time, so that
# the page says what the program says. Expects PROGRAM (the built program),
# NAME, SUMMARY (one line for the NAME section), VERSION, OUTPUT, and
# optionally COMMANDS (separated by commas): for each, "PROGRAM help COMMAND" becomes a subsection.

function(help_of result)
    execute_process(COMMAND "${PROGRAM}" ${ARGN}
        OUTPUT_VARIABLE text RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "${PROGRAM} ${ARGN} failed: ${failed}")
    endif()
    set(${result} "${text}" PARENT_SCOPE)
endfunction()

# Help text as roff that keeps its lines: backslashes and dashes escaped, a
# line that would start a request guarded.
function(as_roff result text)
    string(REPLACE "\\" "\\e" text "${text}")
    string(REPLACE "-" "\\-" text "${text}")
    string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
    string(REGEX REPLACE "\n+$" "" text "${text}")
    set(${result} ".nf\n${text}\n.fi\n" PARENT_SCOPE)
endfunction()

string(TOUPPER "${NAME}" title)
string(REPLACE "-" "\\-" name "${NAME}")
help_of(help --help)
as_roff(description "${help}")
set(page ".TH ${title} 1 \"\" \"Zarnith Editor ${VERSION}\" \"User Commands\"\n")
string(APPEND page ".SH NAME\n${name} \\- ${SUMMARY}\n")
string(APPEND page ".SH DESCRIPTION\n${description}")
if(COMMANDS)
    string(REPLACE "," ";" COMMANDS "${COMMANDS}")
    string(APPEND page ".SH COMMANDS\n")
    foreach(command IN LISTS COMMANDS)
        help_of(help help ${command})
        as_roff(text "${help}")
        string(APPEND page ".SS ${command}\n${text}")
    endforeach()
endif()
string(APPEND page ".SH VERSION\n${VERSION}\n")
file(WRITE "${OUTPUT}" "${page}")
