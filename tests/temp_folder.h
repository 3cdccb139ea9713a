// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * temp_folder.h - a folder under /tmp that lives as long as the object, and
 * the one way the tests write a file into it.  Standard library only, so the
 * reader's tests stay free of Qt.
 */
#ifndef LUMETRA2_TEMP_FOLDER_H
#define LUMETRA2_TEMP_FOLDER_H

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

class TempFolder {
public:
    TempFolder()
    {
        char pattern[] = "/tmp/lumetra2_test.XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::string &path() const { return path_; }
    std::string file(const std::string &name) const { return path_ + "/" + name; }

    /* Writes contents byte for byte and returns the file's path. */
    std::string write(const std::string &name, const std::string &contents) const
    {
        std::string where = file(name);
        std::ofstream(where, std::ios::binary) << contents;
        return where;
    }

private:
    std::string path_;
};

#endif
