# The awk reference for import: each set name line's name and the wait after it, as the records
# of an animation file with no action. Only lines as the generator writes them are read.
BEGIN { RS = "\r\n"; ORS = ""; print "#v050#\r\n" }
/^set name "/ { text = substr($0, 11, length($0) - 11) }
/^wait / { print text "\r\n" substr($0, 6) "\r\n\r\n" }
