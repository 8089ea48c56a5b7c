// SAPI through its COM interface: the voice and rate the player chose in
// the system's speech settings. COM is started in the thread that opens it,
// the speech queue's, which makes every call.
#include <windows.h>
// windows.h first: sapi.h builds on it.
#include <sapi.h>

#include "backends/sdl/speech_service.h"
#include "machine/wide_text.h"

namespace hoofbeat {

namespace {

std::string hex(HRESULT result) {
    char text[16];
    wsprintfA(text, "0x%08lx", static_cast<unsigned long>(result));
    return text;
}

class SapiVoice final : public SpeechService {
public:
    explicit SapiVoice(ISpVoice* voice) : voice_(voice) {}
    ~SapiVoice() override {
        voice_->Release();
        CoUninitialize();
    }
    SapiVoice(const SapiVoice&) = delete;
    SapiVoice& operator=(const SapiVoice&) = delete;

    bool say(const std::string& text) override {
        const std::wstring words = wideText(text);
        return SUCCEEDED(voice_->Speak(words.c_str(), SPF_ASYNC | SPF_IS_NOT_XML, nullptr));
    }
    bool stop() override { return SUCCEEDED(voice_->Speak(nullptr, SPF_ASYNC | SPF_PURGEBEFORESPEAK, nullptr)); }

private:
    ISpVoice* voice_;
};

}  // namespace

std::unique_ptr<SpeechService> openSpeechService(std::string& error) {
    const HRESULT started = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (FAILED(started)) {
        error = "COM does not start (" + hex(started) + ")";
        return nullptr;
    }
    ISpVoice* voice = nullptr;
    const HRESULT made =
        CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice, reinterpret_cast<void**>(&voice));
    if (FAILED(made) || voice == nullptr) {
        CoUninitialize();
        error = "no SAPI voice (" + hex(made) + ")";
        return nullptr;
    }
    return std::make_unique<SapiVoice>(voice);
}

}  // namespace hoofbeat
