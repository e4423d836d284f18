# Writes the menu entry at install time, when the final prefix is known (it
# may be given to "cmake --install --prefix" long after configuring), so the
# entry starts the installed editor by its full path whether or not bin/ is
# on the PATH. Expects ZARNITH_ENTRY_TEMPLATE, ZARNITH_PROGRAM and
# ZARNITH_APPLICATIONS_DIR from the install code that includes it.

set(program "${ZARNITH_PROGRAM}")
if(NOT IS_ABSOLUTE "${program}")
    set(program "${CMAKE_INSTALL_PREFIX}/${program}")
endif()

# The path is one quoted argument. Inside the quotes a backslash, double
# quote, backtick and dollar take a backslash, and the entry's string rule
# doubles every backslash once more; a percent sign is doubled so that it is
# no field code.
set(exec "${program}")
string(REPLACE "\\" "\\\\\\\\" exec "${exec}")
string(REPLACE "\"" "\\\\\"" exec "${exec}")
string(REPLACE "`" "\\\\`" exec "${exec}")
string(REPLACE "$" "\\\\$" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")
set(ZARNITH_EDITOR_EXEC "\"${exec}\"")

set(applications "${ZARNITH_APPLICATIONS_DIR}")
if(NOT IS_ABSOLUTE "${applications}")
    set(applications "${CMAKE_INSTALL_PREFIX}/${applications}")
endif()
set(entry "$ENV{DESTDIR}${applications}/zarnith-editor.desktop")
message(STATUS "Installing: ${entry}")
configure_file("${ZARNITH_ENTRY_TEMPLATE}" "${entry}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
