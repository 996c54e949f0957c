#pragma once

// Screen readers see the window as a frame named by its title, each label
// with its text, and each button with the text of the label that speaks
// for it.
void InstallAccessibility();
