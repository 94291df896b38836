#pragma once
#include <ostream>
#include <string>
#include <vector>

// `bonerally progress ...`: a look into a device's progress file for parents and support, and a way
// for tests to drive the real reader and writer. `args` are the words after "progress":
//   dump FILE                  one line per theme in map order, "Theme: f0,f1,...,f8"; exit 0.
//                              A file that does not read (missing, damaged, foreign): the error on
//                              `err`, exit 1.
//   unlock FILE THEME INDEX    what UserData::UnlockLevel does, on that file: mark level index
//                              INDEX (0 to 8) of THEME passed in what the file holds (merged under
//                              the folder's lock, so a game open on the same folder loses nothing:
//                              absent, or damaged as in the game: start from empty progress,
//                              keeping the damaged file aside as FILE.damaged, or the next free
//                              numbered copy, and saying so on `err`), replace the file
//                              atomically; exit 0. A file that is there but cannot be read is left
//                              as it is: exit 1, as when the file cannot be written.
// Wrong words: usage on `err`, exit 2.
int RunProgressCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
