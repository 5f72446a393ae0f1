// The files of the fuzz targets: kept in memory by path, and opened as ordinary FILE streams
// (glibc's fopencookie), so that the parsers read exactly as in the program while an input
// costs no system call. This replaces the posix files of the platform layer in the fuzz build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Forgets every file and folder (once per input).
void memory_files_clear();
// Creates or replaces the file at path with the bytes.
void memory_file_put(const std::string& path, const void* bytes, size_t size);
// The contents of the file at path; false when there is no such file.
bool memory_file_get(const std::string& path, std::string* contents);
