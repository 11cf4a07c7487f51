# Writes the files PARTS (separated by ','), one after the other, into OUT: a font's licence is its
# package's copyright file followed by the licence text that file refers to.
string(REPLACE "," ";" PARTS "${PARTS}")
file(WRITE ${OUT} "")
foreach(part IN LISTS PARTS)
  file(READ ${part} _text)
  file(APPEND ${OUT} "${_text}")
endforeach()
