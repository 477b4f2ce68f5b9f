// The glowing line of text.
#pragma once

void TextGlow();  // Main menu key C; returns when a key is waiting after a cycle, leaving it unread
void GlowStep();  // Draw the message in colour ColorCounter, then pause 50 ms
