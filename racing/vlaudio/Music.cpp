#include "racing/vlaudio/Music.h"

#include <memory>

namespace {

std::unique_ptr<vlMusic> g_music;

} // namespace

void vlMusic::Create() { g_music = std::make_unique<vlMusic>(); }

void vlMusic::Destroy() { g_music.reset(); }

vlMusic* vlMusic::GetInstance() { return g_music.get(); }
