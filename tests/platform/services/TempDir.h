/*
 * Ties a directory under the system's temporary path to an object's lifetime; two random numbers
 * in the name keep concurrent runs apart.
 */
#pragma once
#include <filesystem>
#include <random>
#include <string>

// A fresh folder for one test, removed afterwards.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() / ("bonerally-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};
