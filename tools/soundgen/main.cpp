// Writes the installation's sounds into the program folder at build time,
// so the suite ships sounds of its own rather than recorded files.
//
//   soundgen <folder>     writes <folder>/alarme.wav
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int Rate = 22050;

void put16(std::vector<unsigned char>& out, uint16_t v)
{
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

void put32(std::vector<unsigned char>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
}

// The alarm: three short two-tone chirps, about a second in all. The check
// plays it again every second while the alarm rings, so it must not be
// longer than that.
std::vector<int16_t> alarmSamples()
{
    std::vector<int16_t> s;
    const double pi = 3.14159265358979323846;
    const double chirp = 0.22;  // seconds of tone
    const double gap = 0.08;    // seconds of silence
    for (int k = 0; k < 3; ++k) {
        const int n = int(chirp * Rate);
        for (int i = 0; i < n; ++i) {
            const double t = double(i) / Rate;
            const double f = i < n / 2 ? 1318.5 : 1046.5; // E6 then C6
            // Short fades at both ends, so the tone starts and stops without a click.
            const double fade = std::min({1.0, t / 0.01, (chirp - t) / 0.01});
            const double v = 0.45 * fade * (std::sin(2 * pi * f * t) + 0.25 * std::sin(4 * pi * f * t));
            s.push_back(static_cast<int16_t>(std::lround(v * 32767 / 1.25)));
        }
        s.insert(s.end(), size_t(gap * Rate), int16_t(0));
    }
    return s;
}

bool writeWave(const std::string& path, const std::vector<int16_t>& samples)
{
    std::vector<unsigned char> out;
    const uint32_t data = uint32_t(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    put32(out, 36 + data);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(out, 16);
    put16(out, 1);         // PCM
    put16(out, 1);         // mono
    put32(out, Rate);
    put32(out, Rate * 2);  // bytes a second
    put16(out, 2);         // bytes a frame
    put16(out, 16);        // bits a sample
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(out, data);
    for (int16_t v : samples)
        put16(out, static_cast<uint16_t>(v));
    // Written beside the target and renamed, so a half-written sound is never played.
    const std::string temp = path + ".novo";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    if (std::fclose(f) != 0 || !ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "uso: soundgen <pasta>\n");
        return 2;
    }
    const std::string path = std::string(argv[1]) + "/alarme.wav";
    if (!writeWave(path, alarmSamples())) {
        std::fprintf(stderr, "soundgen: não foi possível gravar %s\n", path.c_str());
        return 1;
    }
    return 0;
}
