/*
 * Times encrypting and decrypting one text of 1,048,576 UTF-16 units under a fixed 16-character
 * key. Both benchmarks build the wheels and their input before the timed loop, and the decrypting
 * one gets its input by encrypting that same text once, so the loops hold the cipher call alone.
 */
#include "cipher/modCreateTheWheels.h"
#include "cipher/modWheelEncryptDecypt.h"

#include <benchmark/benchmark.h>

namespace {

// About 1 MB of a long diary entry's markup: RTF with accents and line breaks.
QString longMarkup()
{
    const QString paragraph = QString::fromUtf16(
        u"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs20 Hoje acordei cedo, "
        u"caminhei até a praça e tomei café com pão de queijo.\\par\r\n");
    QString text;
    text.reserve(1 << 20);
    // The last paragraph may overshoot the target, so the truncate below cuts the text to exactly
    // 1 << 20 units, wherever that falls.
    while (text.size() < (1 << 20))
        text += paragraph;
    text.truncate(1 << 20);
    return text;
}

const QString kKey = QStringLiteral("Chave de 16 car.");

void BM_EncryptText1MB(benchmark::State& state)
{
    modCreateTheWheels::CreateTheWheels();
    const QString text = longMarkup();
    for (auto _ : state)
        benchmark::DoNotOptimize(modWheelEncryptDecypt::EncryptText(text, kKey));
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_EncryptText1MB)->Unit(benchmark::kMillisecond);

void BM_DecryptText1MB(benchmark::State& state)
{
    modCreateTheWheels::CreateTheWheels();
    const QString cipher = *modWheelEncryptDecypt::EncryptText(longMarkup(), kKey);
    for (auto _ : state)
        benchmark::DoNotOptimize(modWheelEncryptDecypt::DecryptText(cipher, kKey));
    state.SetBytesProcessed(state.iterations() * cipher.size());
}
BENCHMARK(BM_DecryptText1MB)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
