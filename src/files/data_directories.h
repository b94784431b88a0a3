// Where the program's files are: the directory it was started in (where a location name without
// a directory is looked for) and the data directory (TERVA: the business, employee, holiday and
// macro files). A plain value the start-up gives the store; it knows nothing of the screen.
#pragma once
#include <string>

namespace files {

struct DataDirectories {
    std::string startupDirectory;  // ends in '/'
    std::string dataDirectory;     // ends in '/', or empty for the start-up directory
};

// The directories of the run, as the start-up set them.
DataDirectories& directories();

}  // namespace files
