# The game's icon, drawn from its own art: the first monster truck on its two wheels over a green
# hill, a bone beside it, on a rounded square of sky. Each picture's SVG is set inside the icon as
# it is, at the place the game draws it (the wheels at the truck's wheel centres).
#   cmake -DBODY=truck.svg -DWHEEL=wheel.svg -DBONE=bone.svg -DOUT=icon.svg -P MakeIcon.cmake
function(placed file x y width height out_var)
  file(READ "${file}" svg)
  # The picture's own outer element, placed and sized in the icon (its viewBox keeps its drawing).
  string(REGEX REPLACE "<\\?xml[^>]*>" "" svg "${svg}")
  string(REGEX REPLACE "<svg ([^>]*) width=\"[0-9.]+\" height=\"[0-9.]+\"" "<svg \\1 x=\"${x}\" y=\"${y}\" width=\"${width}\" height=\"${height}\"" svg "${svg}")
  set(${out_var} "${svg}" PARENT_SCOPE)
endfunction()

placed("${BODY}" 36 96 440 280 body)
placed("${WHEEL}" 97 257 128 128 back)
placed("${WHEEL}" 287 257 128 128 front)
placed("${BONE}" 352 20 136 136 bone)
file(WRITE "${OUT}" "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"512\" height=\"512\" viewBox=\"0 0 512 512\">
<defs><linearGradient id=\"sky\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"#5cc4f5\"/><stop offset=\"1\" stop-color=\"#c8efff\"/></linearGradient>
<clipPath id=\"tile\"><rect x=\"8\" y=\"8\" width=\"496\" height=\"496\" rx=\"104\"/></clipPath></defs>
<g clip-path=\"url(#tile)\">
<rect x=\"0\" y=\"0\" width=\"512\" height=\"512\" fill=\"url(#sky)\"/>
<path d=\"M 0 392 Q 140 346 270 374 Q 400 402 512 360 L 512 512 L 0 512 Z\" fill=\"#6cc04a\" stroke=\"#2b1d3a\" stroke-width=\"6\"/>
<path d=\"M 0 428 Q 150 392 280 412 Q 410 434 512 404 L 512 512 L 0 512 Z\" fill=\"#4e9e35\"/>
${bone}
${body}
${back}
${front}
</g>
<rect x=\"8\" y=\"8\" width=\"496\" height=\"496\" rx=\"104\" fill=\"none\" stroke=\"#2b1d3a\" stroke-width=\"8\"/>
</svg>
")
