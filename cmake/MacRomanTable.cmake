# Writes generated/core/text/mac_roman_table.inc: Mac Roman's characters for bytes 0x80 to
# 0xFF, taken from the C library's MACINTOSH charmap (Debian's "locales" package) rather
# than typed in, as a list of char32_t values in byte order.
set(mac_roman_charmap /usr/share/i18n/charmaps/MACINTOSH.gz)
set(mac_roman_table ${PROJECT_BINARY_DIR}/generated/core/text/mac_roman_table.inc)
if(NOT EXISTS ${mac_roman_charmap})
  message(FATAL_ERROR "${mac_roman_charmap} is missing: install the \"locales\" package")
endif()
find_program(GZIP_PROGRAM gzip REQUIRED)
execute_process(COMMAND ${GZIP_PROGRAM} -dc ${mac_roman_charmap} OUTPUT_VARIABLE charmap
                RESULT_VARIABLE unpacked COMMAND_ERROR_IS_FATAL ANY)
# Lines such as "<U00C4>     /x80         LATIN CAPITAL LETTER A WITH DIAERESIS".
string(REGEX MATCHALL "<U[0-9A-F]+> +/x[89a-f][0-9a-f]" entries "${charmap}")
list(LENGTH entries count)
if(NOT count EQUAL 128)
  message(FATAL_ERROR "${mac_roman_charmap} maps ${count} bytes above 0x7F, not 128")
endif()
set(table "// Generated from ${mac_roman_charmap} by cmake/MacRomanTable.cmake.\n")
set(expected 128)
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "<U([0-9A-F]+)> +/x([0-9a-f][0-9a-f])" "\\1;\\2" parts "${entry}")
  list(GET parts 0 code)
  list(GET parts 1 byte)
  math(EXPR byte_value "0x${byte}")
  if(NOT byte_value EQUAL expected)
    message(FATAL_ERROR "${mac_roman_charmap} is not in byte order at /x${byte}")
  endif()
  math(EXPR expected "${expected} + 1")
  string(APPEND table "U'\\x${code}',  // 0x${byte}\n")
endforeach()
file(CONFIGURE OUTPUT ${mac_roman_table} CONTENT "${table}" @ONLY)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${mac_roman_charmap})
