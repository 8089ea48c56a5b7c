#pragma once
#include <functional>
#include <string>
#include <vector>

namespace hoofbeat {

// What the window shows and takes of party mode, in plain values: the
// phones' address, its QR code (size x size modules, true dark), and the
// calls that bring the phones' keys and notices and give a place back.
struct SdlParty {
    std::string address;
    int codeSize = 0;
    std::vector<bool> code;
    std::function<std::string()> takeKeys;
    std::function<std::string()> takeNotice;
    std::function<std::vector<std::string>()> places;  // a line for each player's place
    std::function<void(int)> release;                  // a player's place, from 1
};

}  // namespace hoofbeat
