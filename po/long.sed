# The long pseudo-language (en@long): every vowel doubled and accented, some consonants accented, so
# each text runs about 40 % longer and shows whether the font has the letters; placeholders ({0})
# have no letters and stay as they are.
s/a/áá/g
s/e/éé/g
s/i/íí/g
s/o/öö/g
s/u/üü/g
s/A/ÅÅ/g
s/E/ÉÉ/g
s/I/ÎÎ/g
s/O/ÖÖ/g
s/U/ÛÛ/g
s/c/ç/g
s/n/ñ/g
s/C/Ç/g
s/N/Ñ/g
