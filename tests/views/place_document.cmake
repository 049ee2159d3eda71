# Writes DOCUMENT fitted (keeping its proportions, centred) into a WIDTH x HEIGHT picture and
# turned by ANGLE degrees clockwise about the picture's centre, as an SVG document of its own:
# OUTPUT. The root's own width and height give way to the picture's; its viewBox stays.
file(READ ${DOCUMENT} text)
string(FIND "${text}" "<svg" start)
string(SUBSTRING "${text}" ${start} -1 inner)
string(FIND "${inner}" ">" rootEnd)
string(SUBSTRING "${inner}" 0 ${rootEnd} root)
string(SUBSTRING "${inner}" ${rootEnd} -1 rest)
string(REGEX REPLACE "[ \t\r\n](width|height)=\"[^\"]*\"" "" root "${root}")
math(EXPR cx "${WIDTH} / 2")
math(EXPR cy "${HEIGHT} / 2")
file(WRITE ${OUTPUT}
  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"${WIDTH}\" height=\"${HEIGHT}\">"
  "<g transform=\"rotate(${ANGLE} ${cx} ${cy})\">"
  "${root} width=\"${WIDTH}\" height=\"${HEIGHT}\" overflow=\"visible\"${rest}</g></svg>\n")
