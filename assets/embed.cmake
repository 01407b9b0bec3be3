# Writes a C++ source holding every PNG of PNG_DIR as a byte array, plus a
# table of them sorted by file name (see include/assets/embedded.h).
# Usage: cmake -DPNG_DIR=dir -DOUTPUT=file.cpp [-DTABLE=name] -P embed.cmake
# TABLE names the table and its size (default EmbeddedTable, EmbeddedTableSize).
if(NOT TABLE)
  set(TABLE EmbeddedTable)
endif()
file(GLOB _pngs RELATIVE ${PNG_DIR} ${PNG_DIR}/*.png)
list(SORT _pngs)

string(REPEAT "." 64 _line)  # 32 bytes of hex text per source line
set(_body "// Generated from assets/png/ by assets/embed.cmake. Do not edit.\n")
string(APPEND _body "#include \"assets/embedded.h\"\n\nnamespace zenod::assets {\nnamespace {\n")
set(_table "")
set(_index 0)
foreach(_name ${_pngs})
  file(READ ${PNG_DIR}/${_name} _hex HEX)
  string(REGEX REPLACE "(${_line})" "\\1\n" _hex "${_hex}")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," _hex "${_hex}")
  string(APPEND _body "const std::uint8_t File${_index}[] = {\n${_hex}\n};\n")
  string(APPEND _table "    {\"${_name}\", File${_index}},\n")
  math(EXPR _index "${_index} + 1")
endforeach()
string(APPEND _body "}  // namespace\n\n")
string(APPEND _body "extern const EmbeddedFile ${TABLE}[];\n")
string(APPEND _body "extern const std::size_t ${TABLE}Size;\n")
if(_index EQUAL 0)
  string(APPEND _body "const EmbeddedFile ${TABLE}[] = {{}};\nconst std::size_t ${TABLE}Size = 0;\n")
else()
  string(APPEND _body "const EmbeddedFile ${TABLE}[] = {\n${_table}};\n")
  string(APPEND _body "const std::size_t ${TABLE}Size = ${_index};\n")
endif()
string(APPEND _body "\n}  // namespace zenod::assets\n")

# Rewrite only on change so that the library is not rebuilt for nothing.
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} _old)
  if(_old STREQUAL _body)
    return()
  endif()
endif()
file(WRITE ${OUTPUT} "${_body}")
