#pragma once
// Engine-internal: reading a data file whole, with the reason when it cannot be read.

#include <string>

namespace engine::detail {
// Reads the file at `path` into `out`. False when it cannot, with `error` saying why ("there is no
// file ...", "... is a folder, not a file", "cannot read ...: <reason>").
bool readTextFile(const std::string& path, std::string& out, std::string& error);
}  // namespace engine::detail
