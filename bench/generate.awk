# The awk reference for generate: the records of a .cmq after its header, each as a set name
# and a wait line, the wait by the generator's rules for the Time. Run with RS set to CR LF.
BEGIN { RS = "\r\n"; ORS = ""
        print "\r\n//--------------------------\\\\\r\n//----- SCRIPT MADE WITH ---\\\\\r\n//------ Chromamarquee -----\\\\\r\n//---- by [QRX]Quillon -----\\\\\r\n//--------------------------\\\\\r\n//--- contact@example.org --\\\\\r\n//--------------------------\\\\" }
NR > 1 && NR % 3 == 2 { text = $0 }
NR > 1 && NR % 3 == 0 { time = $0 }
NR > 1 && NR % 3 == 1 {
    wait = time; value = time + 0; whole = int(value); if (whole > value) whole--
    if (time !~ /^ *[-+]?([0-9]+\.?[0-9]*|\.[0-9]+) *$/ || value < -32768.5 || value > 32767.5) wait = 15
    else if (whole <= 0) wait = 5
    else if (whole >= 100) wait = 99
    print "\r\nset name \"" text "\"\r\nwait " wait }
END { print "\r\n" }
