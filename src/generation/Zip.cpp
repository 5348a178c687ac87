#include "generation/Zip.h"

#include <zip.h>
#include <zlib.h>

#include <ctime>
#include <filesystem>
#include <stdexcept>

namespace voral::generation {

namespace {

void u16(std::vector<unsigned char>& b, std::uint32_t v) {
    b.push_back(static_cast<unsigned char>(v & 0xFF));
    b.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}
void u32(std::vector<unsigned char>& b, std::uint32_t v) {
    u16(b, v & 0xFFFF);
    u16(b, v >> 16);
}

// Sizes and offsets of this format are 32-bit; remittance files are far below that.
std::uint32_t limite32(std::uint64_t v) {
    if (v > 0xFFFFFFFFull) throw std::runtime_error("Arquivo grande demais para o arquivo compactado da remessa.");
    return static_cast<std::uint32_t>(v);
}

constexpr std::uint16_t kVersao = 20;
constexpr std::uint16_t kDescritor = 0x0008; // sizes and checksum after the data
constexpr std::uint16_t kUtf8 = 0x0800;

} // namespace

ZipEmFluxo::ZipEmFluxo(std::string caminho) : caminho_(std::move(caminho)) {
    f_ = std::fopen(caminho_.c_str(), "wb");
    if (!f_) throw std::runtime_error("Não foi possível criar o arquivo compactado " + caminho_);
    std::setvbuf(f_, nullptr, _IOFBF, 1 << 16);
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
#ifdef _WIN32
    localtime_s(&tm, &t);
#else
    localtime_r(&t, &tm);
#endif
    hora_ = static_cast<std::uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
    data_ = static_cast<std::uint16_t>(((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
    saida_.resize(1 << 16);
}

ZipEmFluxo::~ZipEmFluxo() {
    if (z_) {
        deflateEnd(z_);
        delete z_;
    }
    if (f_) std::fclose(f_);
    if (!concluido_) {
        std::error_code ec;
        std::filesystem::remove(caminho_, ec);
    }
}

void ZipEmFluxo::gravar(const void* p, std::size_t n) {
    if (n && std::fwrite(p, 1, n, f_) != n)
        throw std::runtime_error("Falha ao gravar o arquivo compactado " + caminho_ + " (disco cheio?)");
    posicao_ += n;
}

void ZipEmFluxo::iniciarEntrada(const std::string& nome) {
    if (aberta_) concluirEntrada();
    Entrada e;
    e.nome = nome;
    e.deslocamento = posicao_;
    std::vector<unsigned char> h;
    u32(h, 0x04034b50);
    u16(h, kVersao);
    u16(h, kDescritor | kUtf8);
    u16(h, Z_DEFLATED);
    u16(h, hora_);
    u16(h, data_);
    u32(h, 0);
    u32(h, 0);
    u32(h, 0);
    u16(h, static_cast<std::uint32_t>(nome.size()));
    u16(h, 0);
    h.insert(h.end(), nome.begin(), nome.end());
    gravar(h.data(), h.size());
    entradas_.push_back(std::move(e));
    if (!z_) z_ = new z_stream_s{};
    else deflateEnd(z_);
    *z_ = z_stream_s{};
    if (deflateInit2(z_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("Falha ao iniciar a compactação de " + nome);
    aberta_ = true;
}

void ZipEmFluxo::deflacionar(const unsigned char* p, std::size_t n, int flush) {
    z_->next_in = const_cast<unsigned char*>(p);
    z_->avail_in = static_cast<uInt>(n);
    Entrada& e = entradas_.back();
    int rc = Z_OK;
    do {
        z_->next_out = saida_.data();
        z_->avail_out = static_cast<uInt>(saida_.size());
        rc = deflate(z_, flush);
        if (rc == Z_STREAM_ERROR) throw std::runtime_error("Falha ao compactar " + e.nome);
        const std::size_t feito = saida_.size() - z_->avail_out;
        gravar(saida_.data(), feito);
        e.comprimido += feito;
    } while (z_->avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
}

void ZipEmFluxo::escrever(std::string_view dados) {
    if (dados.empty()) return;
    Entrada& e = entradas_.back();
    e.crc = static_cast<std::uint32_t>(
        crc32(e.crc, reinterpret_cast<const Bytef*>(dados.data()), static_cast<uInt>(dados.size())));
    e.original += dados.size();
    deflacionar(reinterpret_cast<const unsigned char*>(dados.data()), dados.size(), Z_NO_FLUSH);
}

void ZipEmFluxo::concluirEntrada() {
    if (!aberta_) return;
    deflacionar(nullptr, 0, Z_FINISH);
    const Entrada& e = entradas_.back();
    std::vector<unsigned char> d;
    u32(d, 0x08074b50);
    u32(d, e.crc);
    u32(d, limite32(e.comprimido));
    u32(d, limite32(e.original));
    gravar(d.data(), d.size());
    aberta_ = false;
}

void ZipEmFluxo::concluir() {
    concluirEntrada();
    const std::uint64_t inicio = posicao_;
    std::vector<unsigned char> c;
    for (const Entrada& e : entradas_) {
        u32(c, 0x02014b50);
        u16(c, kVersao);
        u16(c, kVersao);
        u16(c, kDescritor | kUtf8);
        u16(c, Z_DEFLATED);
        u16(c, hora_);
        u16(c, data_);
        u32(c, e.crc);
        u32(c, limite32(e.comprimido));
        u32(c, limite32(e.original));
        u16(c, static_cast<std::uint32_t>(e.nome.size()));
        u16(c, 0);
        u16(c, 0);
        u16(c, 0);
        u16(c, 0);
        u32(c, 0);
        u32(c, limite32(e.deslocamento));
        c.insert(c.end(), e.nome.begin(), e.nome.end());
    }
    const std::uint64_t tamanho = c.size();
    u32(c, 0x06054b50);
    u16(c, 0);
    u16(c, 0);
    u16(c, static_cast<std::uint32_t>(entradas_.size()));
    u16(c, static_cast<std::uint32_t>(entradas_.size()));
    u32(c, limite32(tamanho));
    u32(c, limite32(inicio));
    u16(c, 0);
    gravar(c.data(), c.size());
    const bool ok = std::fflush(f_) == 0;
    const bool fechou = std::fclose(f_) == 0;
    f_ = nullptr;
    if (!ok || !fechou) throw std::runtime_error("Falha ao gravar o arquivo compactado " + caminho_ + " (disco cheio?)");
    concluido_ = true;
}

std::vector<std::string> ZipEmFluxo::nomes() const {
    std::vector<std::string> r;
    for (const auto& e : entradas_) r.push_back(e.nome);
    return r;
}

std::map<std::string, std::string> lerZip(const std::string& caminho) {
    int erro = 0;
    zip_t* z = zip_open(caminho.c_str(), ZIP_RDONLY, &erro);
    if (!z) throw std::runtime_error("Não foi possível ler o arquivo compactado " + caminho);
    std::map<std::string, std::string> r;
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) != 0) continue;
        zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
        if (!f) {
            zip_discard(z);
            throw std::runtime_error("Entrada ilegível no arquivo compactado " + caminho + ": " + st.name);
        }
        std::string dados(static_cast<std::size_t>(st.size), '\0');
        const zip_int64_t lidos = dados.empty() ? 0 : zip_fread(f, dados.data(), dados.size());
        zip_fclose(f);
        if (lidos != static_cast<zip_int64_t>(dados.size())) {
            zip_discard(z);
            throw std::runtime_error("Entrada corrompida no arquivo compactado " + caminho + ": " + st.name);
        }
        r[st.name] = std::move(dados);
    }
    zip_discard(z);
    return r;
}

} // namespace voral::generation
