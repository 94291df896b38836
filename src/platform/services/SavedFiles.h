#pragma once

namespace engine {

// Called after every save into the data folder (a file replaced whole, a line appended): makes
// what was saved last beyond the program. On the desktop the file system already keeps it. In a
// browser the data folder lives in the page's memory: this stores it in the browser's own storage
// (IndexedDB), all of it in one transaction that starts at once and ends in the background, so a
// tab closed at any moment keeps the files as they were after one save or the next.
void KeepSavedFiles();

}  // namespace engine
