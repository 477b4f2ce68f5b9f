// The weird wipe: a wedge of lines turning anticlockwise about the centre.
#pragma once

void WeirdWipe();  // Fades menu key D; returns when a key is waiting after a turn, leaving it unread
