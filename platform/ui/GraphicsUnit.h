// Start-up and shut-down of the graphics unit: the pen, brush, font and picture classes that
// streams may name. The program makes them known explicitly (the chart core's start-up does it);
// nothing registers itself while the program loads.
#pragma once

void RegisterGraphicsUnit();
void UnRegisterGraphicsUnit();
