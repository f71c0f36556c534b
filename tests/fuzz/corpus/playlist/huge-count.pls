[playlist]
NumberOfEntries=2147483647






File1=a.mp3
Title9=x
Length1=2
