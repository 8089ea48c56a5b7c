#pragma once
#include <span>
#include <string_view>

namespace hoofbeat {

// The phone's page, built into the program from web/party/ (cmake/PartyPage.cmake):
// the only files the party's server sends.
struct PartyFile {
    std::string_view name;  // as asked for after the secret: "", "party.js", ...
    std::string_view type;  // its Content-Type
    std::string_view bytes;
};

std::span<const PartyFile> partyFiles();

}  // namespace hoofbeat
