#include "db/Firebird.h"

#include "db/Encoding.h"
#include "platform/DynamicLibrary.h"
#include "platform/MotorCompartilhado.h"

#include <firebird/Interface.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

namespace voral::db {

using namespace Firebird;

namespace {

using SqlCodeFn = ISC_LONG (*)(const ISC_STATUS*);

struct Client {
    std::unique_ptr<platform::DynamicLibrary> lib;
    IMaster* master = nullptr;
    IProvider* provider = nullptr;
    IUtil* util = nullptr;
    SqlCodeFn sqlcode = nullptr;
};

std::mutex gClientsMutex;
std::map<std::string, std::unique_ptr<Client>>& clients() {
    static std::map<std::string, std::unique_ptr<Client>> m;
    return m;
}

std::string resolveLibraryName(const std::string& configured) {
    std::string name = configured;
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.erase(name.begin());
#ifndef _WIN32
    // A configuration written on a Windows workstation names the Windows client; here the
    // platform's own client is the same library.
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".dll") == 0) name.clear();
#endif
    return name.empty() ? platform::DynamicLibrary::defaultFirebirdClient() : name;
}

Client& client(const std::string& configured) {
    const std::string name = resolveLibraryName(configured);
    std::lock_guard lock(gClientsMutex);
    auto& slot = clients()[name];
    if (!slot) {
        auto c = std::make_unique<Client>();
        try {
            c->lib = std::make_unique<platform::DynamicLibrary>(name);
        } catch (const std::exception& e) {
            clients().erase(name);
            throw ClientLibraryError(e.what());
        }
        auto getMaster = reinterpret_cast<IMaster* (*)()>(c->lib->symbol("fb_get_master_interface"));
        if (!getMaster) {
            clients().erase(name);
            throw ClientLibraryError("A biblioteca " + name + " não é um cliente Firebird 3 ou posterior");
        }
        // Before the engine reads its configuration: a second program may share the files.
        platform::prepararMotorCompartilhado(reinterpret_cast<const void*>(getMaster));
        c->master = getMaster();
        c->provider = c->master->getDispatcher();
        c->util = c->master->getUtilInterface();
        c->sqlcode = reinterpret_cast<SqlCodeFn>(c->lib->symbol("isc_sqlcode"));
        slot = std::move(c);
    }
    return *slot;
}

std::string toWire(std::string_view utf8) { return utf8ToCp1252(utf8); }
std::string fromWire(std::string_view bytes) { return cp1252ToUtf8(bytes); }

[[noreturn]] void rethrow(Client& c, const FbException& e) {
    IStatus* st = e.getStatus();
    const intptr_t* v = st->getErrors();
    long gds = 0;
    if (v && v[0] == isc_arg_gds) gds = static_cast<long>(v[1]);
    int sqlcode = 0;
    if (c.sqlcode && v) sqlcode = static_cast<int>(c.sqlcode(reinterpret_cast<const ISC_STATUS*>(v)));
    char buf[2048];
    c.util->formatStatus(buf, sizeof buf, st);
    std::string msg(buf);
    if (!isValidUtf8(msg)) msg = fromWire(msg);
    throw FbError(gds, sqlcode, msg);
}

// Runs f with a throwing status wrapper, converting Firebird's exception into FbError.
template <typename F>
auto guarded(Client& c, F&& f) {
    IStatus* raw = c.master->getStatus();
    ThrowStatusWrapper status(raw);
    struct Disposer {
        IStatus* s;
        ~Disposer() { s->dispose(); }
    } d{raw};
    try {
        return f(&status);
    } catch (const FbException& e) {
        rethrow(c, e);
    }
}

bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

constexpr unsigned kCharsetNone = 0;
constexpr unsigned kCharsetWin1252 = 53;

} // namespace

std::string ConnectionParams::connectionString() const {
    return server.empty() ? path : server + ":" + path;
}

void loadClientLibrary(const std::string& name) { client(name); }

void shutdownClients() {
    std::lock_guard lock(gClientsMutex);
    for (auto& [name, c] : clients()) {
        if (!c) continue;
        IStatus* raw = c->master->getStatus();
        ThrowStatusWrapper status(raw);
        try {
            c->provider->shutdown(&status, 0, fb_shutrsn_app_stopped);
        } catch (const FbException&) {
            // Nothing useful can be done at exit.
        }
        raw->dispose();
    }
}

namespace detail {

struct ConnectionImpl {
    Client* client = nullptr;
    ConnectionParams params;
    IAttachment* att = nullptr;
    unsigned textCharset = kCharsetWin1252;

    ~ConnectionImpl() { close(); }
    void close() {
        if (!att) return;
        IStatus* raw = client->master->getStatus();
        ThrowStatusWrapper status(raw);
        try {
            att->detach(&status);
            att = nullptr;
        } catch (const FbException&) {
            // Open transactions or a lost server: release the handle regardless.
            att->release();
            att = nullptr;
        }
        raw->dispose();
    }
    IAttachment* attachment() const {
        if (!att) throw FbError(335544324, -904, "A conexão com o banco de dados não está aberta");
        return att;
    }
};

struct TransactionImpl {
    std::shared_ptr<ConnectionImpl> con;
    ITransaction* tra = nullptr;

    ~TransactionImpl() { rollbackQuietly(); }
    void rollbackQuietly() {
        if (!tra) return;
        IStatus* raw = con->client->master->getStatus();
        ThrowStatusWrapper status(raw);
        try {
            tra->rollback(&status);
            tra = nullptr;
        } catch (const FbException&) {
            tra->release();
            tra = nullptr;
        }
        raw->dispose();
    }
    ITransaction* handle() const {
        if (!tra) throw FbError(335544332, -901, "A transação não está ativa");
        return tra;
    }
};

// Output message: the statement's own metadata, decoded into Values.
struct OutputBuffer {
    IMessageMetadata* meta = nullptr;
    std::vector<unsigned char> buf;
    std::vector<Column> columns;
    std::vector<unsigned> offsets, nullOffsets;
    std::vector<Value> row;

    ~OutputBuffer() {
        if (meta) meta->release();
    }
};

struct StatementImpl {
    std::shared_ptr<ConnectionImpl> con;
    std::shared_ptr<TransactionImpl> tra;
    IStatement* stmt = nullptr;
    std::string sql;
    StatementType type = StatementType::Other;
    IMessageMetadata* inMeta = nullptr; // as described by the server
    std::vector<unsigned> inTypes;       // described type of each parameter
    OutputBuffer out;
    // Input metadata cached by the shape of the values last bound.
    std::string inKey;
    IMessageMetadata* inBound = nullptr;
    std::vector<unsigned char> inBuf;

    ~StatementImpl() {
        if (inBound) inBound->release();
        if (inMeta) inMeta->release();
        if (stmt) {
            IStatus* raw = con->client->master->getStatus();
            ThrowStatusWrapper status(raw);
            try {
                stmt->free(&status);
            } catch (const FbException&) {
                stmt->release();
            }
            raw->dispose();
        }
    }
};

struct CursorImpl {
    std::shared_ptr<StatementImpl> st;
    IResultSet* rs = nullptr;
    bool hasRow = false;

    ~CursorImpl() { close(); }
    void close() {
        if (!rs) return;
        IStatus* raw = st->con->client->master->getStatus();
        ThrowStatusWrapper status(raw);
        try {
            rs->close(&status);
        } catch (const FbException&) {
            rs->release();
        }
        rs = nullptr;
        raw->dispose();
    }
};

} // namespace detail

using detail::ConnectionImpl;
using detail::CursorImpl;
using detail::StatementImpl;
using detail::TransactionImpl;

namespace {

std::vector<unsigned char> buildDpb(Client& c, ThrowStatusWrapper* status, const ConnectionParams& p, bool create,
                                    int pageSize) {
    IXpbBuilder* dpb = c.util->getXpbBuilder(status, IXpbBuilder::DPB, nullptr, 0);
    if (!p.user.empty()) dpb->insertString(status, isc_dpb_user_name, p.user.c_str());
    if (!p.password.empty()) dpb->insertString(status, isc_dpb_password, p.password.c_str());
    if (!p.role.empty()) dpb->insertString(status, isc_dpb_sql_role_name, p.role.c_str());
    dpb->insertString(status, isc_dpb_lc_ctype, p.charset.empty() ? "NONE" : p.charset.c_str());
    dpb->insertInt(status, isc_dpb_sql_dialect, p.dialect);
    if (create) {
        dpb->insertInt(status, isc_dpb_page_size, pageSize);
        dpb->insertString(status, isc_dpb_set_db_charset, p.charset.empty() ? "NONE" : p.charset.c_str());
        if (!p.forcedWrites) dpb->insertInt(status, isc_dpb_force_write, 0);
    }
    std::vector<unsigned char> out(dpb->getBuffer(status), dpb->getBuffer(status) + dpb->getBufferLength(status));
    dpb->dispose();
    return out;
}

std::shared_ptr<ConnectionImpl> attach(const ConnectionParams& p, bool create, int pageSize) {
    Client& c = client(p.clientLibrary);
    auto impl = std::make_shared<ConnectionImpl>();
    impl->client = &c;
    impl->params = p;
    impl->textCharset = p.charset.empty() ? kCharsetNone : kCharsetWin1252;
    const std::string cs = toWire(p.connectionString());
    guarded(c, [&](ThrowStatusWrapper* status) {
        auto dpb = buildDpb(c, status, p, create, pageSize);
        if (create)
            impl->att = c.provider->createDatabase(status, cs.c_str(), static_cast<unsigned>(dpb.size()), dpb.data());
        else
            impl->att = c.provider->attachDatabase(status, cs.c_str(), static_cast<unsigned>(dpb.size()), dpb.data());
        return 0;
    });
    return impl;
}

StatementType mapType(unsigned t) {
    switch (t) {
    case isc_info_sql_stmt_select: return StatementType::Select;
    case isc_info_sql_stmt_select_for_upd: return StatementType::SelectForUpdate;
    case isc_info_sql_stmt_insert: return StatementType::Insert;
    case isc_info_sql_stmt_update: return StatementType::Update;
    case isc_info_sql_stmt_delete: return StatementType::Delete;
    case isc_info_sql_stmt_ddl: return StatementType::Ddl;
    case isc_info_sql_stmt_exec_procedure: return StatementType::ExecProcedure;
    default: return StatementType::Other;
    }
}

void describeOutput(Client& c, ThrowStatusWrapper* status, detail::OutputBuffer& out, IMessageMetadata* meta) {
    out.meta = meta;
    const unsigned n = meta->getCount(status);
    out.columns.resize(n);
    out.offsets.resize(n);
    out.nullOffsets.resize(n);
    for (unsigned i = 0; i < n; ++i) {
        Column& col = out.columns[i];
        const char* alias = meta->getAlias(status, i);
        const char* field = meta->getField(status, i);
        col.name = fromWire(alias && *alias ? alias : (field ? field : ""));
        col.field = fromWire(field ? field : "");
        const char* rel = meta->getRelation(status, i);
        col.relation = fromWire(rel ? rel : "");
        col.sqlType = meta->getType(status, i) & ~1u;
        col.subType = meta->getSubType(status, i);
        col.scale = meta->getScale(status, i);
        col.length = meta->getLength(status, i);
        col.nullable = meta->isNullable(status, i);
        out.offsets[i] = meta->getOffset(status, i);
        out.nullOffsets[i] = meta->getNullOffset(status, i);
    }
    out.buf.assign(meta->getMessageLength(status), 0);
    out.row.assign(n, Value());
    (void)c;
}

std::string readBlob(ConnectionImpl& con, ITransaction* tra, ThrowStatusWrapper* status, const ISC_QUAD& id) {
    IBlob* blob = con.attachment()->openBlob(status, tra, const_cast<ISC_QUAD*>(&id), 0, nullptr);
    std::string data;
    char seg[32768];
    for (;;) {
        unsigned got = 0;
        const int rc = blob->getSegment(status, sizeof seg, seg, &got);
        if (rc == IStatus::RESULT_OK || rc == IStatus::RESULT_SEGMENT) data.append(seg, got);
        else break;
    }
    blob->close(status);
    return data;
}

ISC_QUAD writeBlob(ConnectionImpl& con, ITransaction* tra, ThrowStatusWrapper* status, const std::string& bytes) {
    ISC_QUAD id{};
    IBlob* blob = con.attachment()->createBlob(status, tra, &id, 0, nullptr);
    for (std::size_t pos = 0; pos < bytes.size(); pos += 32000) {
        const auto len = static_cast<unsigned>(std::min<std::size_t>(32000, bytes.size() - pos));
        blob->putSegment(status, len, bytes.data() + pos);
    }
    blob->close(status);
    return id;
}

Decimal scaled(std::int64_t units, int scale) {
    if (scale >= 0) return Decimal(units, 0);
    return Decimal(units, -scale);
}

void decodeRow(ConnectionImpl& con, ITransaction* tra, ThrowStatusWrapper* status, detail::OutputBuffer& out) {
    IUtil* util = con.client->util;
    const unsigned char* b = out.buf.data();
    for (std::size_t i = 0; i < out.columns.size(); ++i) {
        const Column& col = out.columns[i];
        Value& v = out.row[i];
        if (*reinterpret_cast<const short*>(b + out.nullOffsets[i])) {
            v = Value();
            continue;
        }
        const unsigned char* p = b + out.offsets[i];
        switch (col.sqlType) {
        case SQL_TEXT:
            v = Value(fromWire(std::string_view(reinterpret_cast<const char*>(p), col.length)));
            break;
        case SQL_VARYING: {
            const auto len = *reinterpret_cast<const unsigned short*>(p);
            v = Value(fromWire(std::string_view(reinterpret_cast<const char*>(p + 2), len)));
            break;
        }
        case SQL_SHORT: {
            const auto x = *reinterpret_cast<const short*>(p);
            v = col.scale < 0 ? Value(scaled(x, col.scale)) : Value(static_cast<std::int64_t>(x));
            break;
        }
        case SQL_LONG: {
            const auto x = *reinterpret_cast<const ISC_LONG*>(p);
            v = col.scale < 0 ? Value(scaled(x, col.scale)) : Value(static_cast<std::int64_t>(x));
            break;
        }
        case SQL_INT64: {
            const auto x = *reinterpret_cast<const ISC_INT64*>(p);
            v = col.scale < 0 ? Value(scaled(x, col.scale)) : Value(static_cast<std::int64_t>(x));
            break;
        }
        case SQL_FLOAT: v = Value(static_cast<double>(*reinterpret_cast<const float*>(p))); break;
        case SQL_DOUBLE:
        case SQL_D_FLOAT: v = Value(*reinterpret_cast<const double*>(p)); break;
        case SQL_TYPE_DATE: {
            unsigned y, m, d;
            util->decodeDate(*reinterpret_cast<const ISC_DATE*>(p), &y, &m, &d);
            v = Value(Date{static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)});
            break;
        }
        case SQL_TYPE_TIME: {
            unsigned h, mi, s, f;
            util->decodeTime(*reinterpret_cast<const ISC_TIME*>(p), &h, &mi, &s, &f);
            v = Value(Time{static_cast<int>(h), static_cast<int>(mi), static_cast<int>(s), static_cast<int>(f)});
            break;
        }
        case SQL_TIMESTAMP: {
            const auto* ts = reinterpret_cast<const ISC_TIMESTAMP*>(p);
            unsigned y, m, d, h, mi, s, f;
            util->decodeDate(ts->timestamp_date, &y, &m, &d);
            util->decodeTime(ts->timestamp_time, &h, &mi, &s, &f);
            v = Value(Timestamp{Date{static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)},
                                Time{static_cast<int>(h), static_cast<int>(mi), static_cast<int>(s), static_cast<int>(f)}});
            break;
        }
        case SQL_BOOLEAN: v = Value(*p != 0); break;
        case SQL_BLOB: {
            std::string data = readBlob(con, tra, status, *reinterpret_cast<const ISC_QUAD*>(p));
            v = Value(BlobText{col.subType == 1 ? fromWire(data) : data});
            break;
        }
        default:
            throw FbError(335544321, -303, "Tipo de coluna não suportado na coluna " + col.name);
        }
    }
}

// Binds the values through metadata built from their own types; the server converts them to
// the parameters' types, exactly as it would convert literals in the text.
void bindValues(StatementImpl& st, ThrowStatusWrapper* status, const std::vector<Value>& params);

void bindInput(StatementImpl& st, ThrowStatusWrapper* status, const std::vector<Value>& params) {
    const unsigned n = static_cast<unsigned>(st.inTypes.size());
    if (params.size() != n)
        throw FbError(335544569, -804,
                      "Número de parâmetros incorreto: a instrução espera " + std::to_string(n) + " e recebeu " +
                          std::to_string(params.size()));
    if (n == 0) return;

    // Text typed by a person for a numeric parameter may use the decimal comma; send it as the
    // number it is rather than let the server refuse it.
    std::vector<Value> converted;
    const std::vector<Value>* ps = &params;
    for (unsigned i = 0; i < n; ++i) {
        const unsigned d = st.inTypes[i];
        const bool numeric = d == SQL_SHORT || d == SQL_LONG || d == SQL_INT64 || d == SQL_FLOAT || d == SQL_DOUBLE;
        if (numeric && params[i].type() == Value::Type::Text) {
            if (auto dec = Decimal::parse(params[i].text())) {
                if (converted.empty()) converted = params;
                converted[i] = Value(*dec);
            }
        }
    }
    if (!converted.empty()) ps = &converted;
    bindValues(st, status, *ps);
}

void bindValues(StatementImpl& st, ThrowStatusWrapper* status, const std::vector<Value>& params) {
    Client& c = *st.con->client;
    const unsigned n = static_cast<unsigned>(st.inTypes.size());
    // Wire text of each text parameter, computed once.
    std::vector<std::string> wire(n);
    std::string key;
    key.reserve(n * 6);
    for (unsigned i = 0; i < n; ++i) {
        const Value& v = params[i];
        unsigned len = 0;
        char t = static_cast<char>('a' + static_cast<int>(v.type()));
        if (v.isText() || (v.type() == Value::Type::Boolean && st.inTypes[i] != SQL_BOOLEAN)) {
            wire[i] = v.isText() ? toWire(v.text()) : v.asString();
            if (st.inTypes[i] == SQL_BLOB) t = 'B';
            else {
                len = 32;
                while (len < wire[i].size()) len *= 2;
                t = 'T';
            }
        } else if (v.type() == Value::Type::Decimal) {
            len = static_cast<unsigned>(v.asDecimal().scale());
        }
        key += t;
        key += std::to_string(len);
        key += ',';
    }

    if (key != st.inKey || !st.inBound) {
        IMetadataBuilder* mb = st.inMeta->getBuilder(status);
        for (unsigned i = 0; i < n; ++i) {
            const Value& v = params[i];
            const unsigned described = st.inTypes[i];
            switch (v.type()) {
            case Value::Type::Null: break; // keeps the described type, sent as null
            case Value::Type::Integer:
                mb->setType(status, i, SQL_INT64 + 1);
                mb->setLength(status, i, sizeof(ISC_INT64));
                mb->setScale(status, i, 0);
                break;
            case Value::Type::Decimal:
                mb->setType(status, i, SQL_INT64 + 1);
                mb->setLength(status, i, sizeof(ISC_INT64));
                mb->setScale(status, i, -v.asDecimal().scale());
                break;
            case Value::Type::Double:
                mb->setType(status, i, SQL_DOUBLE + 1);
                mb->setLength(status, i, sizeof(double));
                mb->setScale(status, i, 0);
                break;
            case Value::Type::Date:
                mb->setType(status, i, SQL_TYPE_DATE + 1);
                mb->setLength(status, i, sizeof(ISC_DATE));
                break;
            case Value::Type::Time:
                mb->setType(status, i, SQL_TYPE_TIME + 1);
                mb->setLength(status, i, sizeof(ISC_TIME));
                break;
            case Value::Type::Timestamp:
                mb->setType(status, i, SQL_TIMESTAMP + 1);
                mb->setLength(status, i, sizeof(ISC_TIMESTAMP));
                break;
            case Value::Type::Boolean:
                if (described == SQL_BOOLEAN) {
                    mb->setType(status, i, SQL_BOOLEAN + 1);
                    mb->setLength(status, i, 1);
                    break;
                }
                [[fallthrough]];
            case Value::Type::Text:
            case Value::Type::Blob:
                if (described == SQL_BLOB) {
                    mb->setType(status, i, SQL_BLOB + 1);
                    mb->setSubType(status, i, 1);
                    mb->setLength(status, i, sizeof(ISC_QUAD));
                } else {
                    unsigned len = 32;
                    while (len < wire[i].size()) len *= 2;
                    mb->setType(status, i, SQL_VARYING + 1);
                    mb->setLength(status, i, len);
                    mb->setCharSet(status, i, st.con->textCharset);
                }
                break;
            }
        }
        IMessageMetadata* m = mb->getMetadata(status);
        mb->release();
        if (st.inBound) st.inBound->release();
        st.inBound = m;
        st.inKey = key;
        st.inBuf.assign(m->getMessageLength(status), 0);
    }

    IMessageMetadata* m = st.inBound;
    unsigned char* b = st.inBuf.data();
    IUtil* util = c.util;
    for (unsigned i = 0; i < n; ++i) {
        const Value& v = params[i];
        auto* nullFlag = reinterpret_cast<short*>(b + m->getNullOffset(status, i));
        unsigned char* p = b + m->getOffset(status, i);
        *nullFlag = v.isNull() ? -1 : 0;
        if (v.isNull()) continue;
        const unsigned t = m->getType(status, i) & ~1u;
        switch (t) {
        case SQL_INT64:
            *reinterpret_cast<ISC_INT64*>(p) =
                v.type() == Value::Type::Decimal ? v.asDecimal().units() : static_cast<ISC_INT64>(v.asInt());
            break;
        case SQL_DOUBLE: *reinterpret_cast<double*>(p) = v.asDouble(); break;
        case SQL_TYPE_DATE: {
            const Date d = *v.asDate();
            *reinterpret_cast<ISC_DATE*>(p) = util->encodeDate(d.year, d.month, d.day);
            break;
        }
        case SQL_TYPE_TIME: {
            const Time tm = *v.asTime();
            *reinterpret_cast<ISC_TIME*>(p) = util->encodeTime(tm.hour, tm.minute, tm.second, tm.fraction);
            break;
        }
        case SQL_TIMESTAMP: {
            const Timestamp ts = *v.asTimestamp();
            auto* out = reinterpret_cast<ISC_TIMESTAMP*>(p);
            out->timestamp_date = util->encodeDate(ts.date.year, ts.date.month, ts.date.day);
            out->timestamp_time = util->encodeTime(ts.time.hour, ts.time.minute, ts.time.second, ts.time.fraction);
            break;
        }
        case SQL_BOOLEAN: *p = v.asBool() ? 1 : 0; break;
        case SQL_BLOB:
            *reinterpret_cast<ISC_QUAD*>(p) = writeBlob(*st.con, st.tra->handle(), status, wire[i]);
            break;
        case SQL_VARYING: {
            const auto len = static_cast<unsigned short>(wire[i].size());
            *reinterpret_cast<unsigned short*>(p) = len;
            std::memcpy(p + 2, wire[i].data(), len);
            break;
        }
        default: break; // null parameters of other described types
        }
    }
}

std::shared_ptr<StatementImpl> prepareImpl(const std::shared_ptr<TransactionImpl>& tra, std::string_view sql) {
    Client& c = *tra->con->client;
    auto st = std::make_shared<StatementImpl>();
    st->con = tra->con;
    st->tra = tra;
    st->sql = std::string(sql);
    const std::string wireSql = toWire(sql);
    guarded(c, [&](ThrowStatusWrapper* status) {
        st->stmt = tra->con->attachment()->prepare(status, tra->handle(), 0, wireSql.c_str(), tra->con->params.dialect,
                                                   IStatement::PREPARE_PREFETCH_METADATA);
        st->type = mapType(st->stmt->getType(status));
        st->inMeta = st->stmt->getInputMetadata(status);
        const unsigned ni = st->inMeta->getCount(status);
        st->inTypes.resize(ni);
        for (unsigned i = 0; i < ni; ++i) st->inTypes[i] = st->inMeta->getType(status, i) & ~1u;
        describeOutput(c, status, st->out, st->stmt->getOutputMetadata(status));
        return 0;
    });
    return st;
}

} // namespace

// ---- Cursor ----

Cursor::Cursor() = default;
Cursor::~Cursor() = default;
Cursor::Cursor(Cursor&&) noexcept = default;
Cursor& Cursor::operator=(Cursor&&) noexcept = default;

bool Cursor::next() {
    if (!impl_ || !impl_->rs) return false;
    StatementImpl& st = *impl_->st;
    Client& c = *st.con->client;
    return guarded(c, [&](ThrowStatusWrapper* status) {
        const int rc = impl_->rs->fetchNext(status, st.out.buf.data());
        if (rc != IStatus::RESULT_OK) {
            impl_->hasRow = false;
            impl_->close();
            return false;
        }
        decodeRow(*st.con, st.tra->handle(), status, st.out);
        impl_->hasRow = true;
        return true;
    });
}

const Value& Cursor::operator[](std::size_t i) const {
    if (!impl_ || i >= impl_->st->out.row.size()) throw FbError(335544321, -804, "Coluna fora do intervalo");
    return impl_->st->out.row[i];
}

int Cursor::indexOf(std::string_view column) const {
    if (!impl_) return -1;
    const auto& cols = impl_->st->out.columns;
    for (std::size_t i = 0; i < cols.size(); ++i)
        if (iequals(cols[i].name, column)) return static_cast<int>(i);
    return -1;
}

bool Cursor::has(std::string_view column) const { return indexOf(column) >= 0; }

const Value& Cursor::get(std::string_view column) const {
    const int i = indexOf(column);
    if (i < 0) throw FbError(335544578, -206, "Column unknown\n-" + std::string(column));
    return (*this)[static_cast<std::size_t>(i)];
}

const std::vector<Value>& Cursor::row() const {
    static const std::vector<Value> empty;
    return impl_ ? impl_->st->out.row : empty;
}

const std::vector<Column>& Cursor::columns() const {
    static const std::vector<Column> empty;
    return impl_ ? impl_->st->out.columns : empty;
}

void Cursor::close() {
    if (impl_) impl_->close();
}

bool Cursor::isOpen() const { return impl_ && impl_->rs; }

// ---- Statement ----

Statement::Statement() = default;
Statement::~Statement() = default;
Statement::Statement(Statement&&) noexcept = default;
Statement& Statement::operator=(Statement&&) noexcept = default;

std::int64_t Statement::execute(const std::vector<Value>& params) {
    if (!impl_) throw FbError(335544608, -901, "Instrução não preparada");
    StatementImpl& st = *impl_;
    Client& c = *st.con->client;
    return guarded(c, [&](ThrowStatusWrapper* status) -> std::int64_t {
        bindInput(st, status, params);
        IMessageMetadata* outMeta = st.out.columns.empty() ? nullptr : st.out.meta;
        void* outBuf = st.out.columns.empty() ? nullptr : st.out.buf.data();
        if (st.type == StatementType::Select || st.type == StatementType::SelectForUpdate) {
            // A query run as a statement: execute it for its effects and discard the rows.
            IResultSet* rs = st.stmt->openCursor(status, st.tra->handle(), st.inBound, st.inBuf.empty() ? nullptr : st.inBuf.data(),
                                                 st.out.meta, 0);
            while (rs->fetchNext(status, st.out.buf.data()) == IStatus::RESULT_OK) {
            }
            rs->close(status);
            return 0;
        }
        st.stmt->execute(status, st.tra->handle(), st.inBound, st.inBuf.empty() ? nullptr : st.inBuf.data(), outMeta, outBuf);
        if (st.type == StatementType::Ddl) return 0;
        return static_cast<std::int64_t>(st.stmt->getAffectedRecords(status));
    });
}

std::vector<Value> Statement::executeReturning(const std::vector<Value>& params) {
    if (!impl_) throw FbError(335544608, -901, "Instrução não preparada");
    StatementImpl& st = *impl_;
    if (st.type == StatementType::Select) {
        Cursor cur = open(params);
        if (!cur.next()) return {};
        std::vector<Value> row = cur.row();
        cur.close();
        return row;
    }
    Client& c = *st.con->client;
    return guarded(c, [&](ThrowStatusWrapper* status) {
        bindInput(st, status, params);
        st.stmt->execute(status, st.tra->handle(), st.inBound, st.inBuf.empty() ? nullptr : st.inBuf.data(),
                         st.out.columns.empty() ? nullptr : st.out.meta, st.out.columns.empty() ? nullptr : st.out.buf.data());
        if (st.out.columns.empty()) return std::vector<Value>{};
        decodeRow(*st.con, st.tra->handle(), status, st.out);
        return st.out.row;
    });
}

Cursor Statement::open(const std::vector<Value>& params) {
    if (!impl_) throw FbError(335544608, -901, "Instrução não preparada");
    StatementImpl& st = *impl_;
    Client& c = *st.con->client;
    Cursor cur;
    cur.impl_ = std::make_unique<CursorImpl>();
    cur.impl_->st = impl_;
    guarded(c, [&](ThrowStatusWrapper* status) {
        bindInput(st, status, params);
        cur.impl_->rs = st.stmt->openCursor(status, st.tra->handle(), st.inBound, st.inBuf.empty() ? nullptr : st.inBuf.data(),
                                            st.out.meta, 0);
        return 0;
    });
    return cur;
}

const std::vector<Column>& Statement::columns() const {
    static const std::vector<Column> empty;
    return impl_ ? impl_->out.columns : empty;
}
unsigned Statement::parameterCount() const { return impl_ ? static_cast<unsigned>(impl_->inTypes.size()) : 0; }
StatementType Statement::type() const { return impl_ ? impl_->type : StatementType::Other; }
const std::string& Statement::sql() const {
    static const std::string empty;
    return impl_ ? impl_->sql : empty;
}

// ---- Transaction ----

Transaction::Transaction() = default;
Transaction::~Transaction() = default;
Transaction::Transaction(Transaction&&) noexcept = default;
Transaction& Transaction::operator=(Transaction&&) noexcept = default;

Statement Transaction::prepare(std::string_view sql) {
    if (!impl_) throw FbError(335544332, -901, "A transação não está ativa");
    Statement s;
    s.impl_ = prepareImpl(impl_, sql);
    return s;
}

std::int64_t Transaction::execute(std::string_view sql, const std::vector<Value>& params) {
    return prepare(sql).execute(params);
}

Cursor Transaction::query(std::string_view sql, const std::vector<Value>& params) { return prepare(sql).open(params); }

std::vector<Value> Transaction::queryRow(std::string_view sql, const std::vector<Value>& params) {
    Cursor c = query(sql, params);
    if (!c.next()) return {};
    std::vector<Value> row = c.row();
    c.close();
    return row;
}

Value Transaction::queryValue(std::string_view sql, const std::vector<Value>& params) {
    auto row = queryRow(sql, params);
    return row.empty() ? Value() : row.front();
}

void Transaction::commit() {
    if (!impl_ || !impl_->tra) throw FbError(335544332, -901, "A transação não está ativa");
    guarded(*impl_->con->client, [&](ThrowStatusWrapper* status) {
        impl_->tra->commit(status);
        impl_->tra = nullptr;
        return 0;
    });
}

void Transaction::commitRetaining() {
    if (!impl_ || !impl_->tra) throw FbError(335544332, -901, "A transação não está ativa");
    guarded(*impl_->con->client, [&](ThrowStatusWrapper* status) {
        impl_->tra->commitRetaining(status);
        return 0;
    });
}

void Transaction::rollback() {
    if (!impl_ || !impl_->tra) return;
    guarded(*impl_->con->client, [&](ThrowStatusWrapper* status) {
        impl_->tra->rollback(status);
        impl_->tra = nullptr;
        return 0;
    });
}

bool Transaction::isActive() const { return impl_ && impl_->tra; }

// ---- Connection ----

Connection::Connection(const ConnectionParams& params) : impl_(attach(params, false, 0)) {}

std::unique_ptr<Connection> Connection::createDatabase(const ConnectionParams& params, int pageSize) {
    return std::unique_ptr<Connection>(new Connection(attach(params, true, pageSize)));
}

Connection::~Connection() = default;

Transaction Connection::begin(const TransactionOptions& o) {
    Client& c = *impl_->client;
    Transaction t;
    t.impl_ = std::make_shared<TransactionImpl>();
    t.impl_->con = impl_;
    guarded(c, [&](ThrowStatusWrapper* status) {
        IXpbBuilder* tpb = c.util->getXpbBuilder(status, IXpbBuilder::TPB, nullptr, 0);
        tpb->insertTag(status, o.readOnly ? isc_tpb_read : isc_tpb_write);
        if (o.isolation == Isolation::ReadCommitted) {
            tpb->insertTag(status, isc_tpb_read_committed);
            tpb->insertTag(status, isc_tpb_rec_version);
        } else {
            tpb->insertTag(status, isc_tpb_concurrency);
        }
        tpb->insertTag(status, o.wait ? isc_tpb_wait : isc_tpb_nowait);
        if (o.wait && o.lockTimeoutSeconds >= 0) tpb->insertInt(status, isc_tpb_lock_timeout, o.lockTimeoutSeconds);
        t.impl_->tra = impl_->attachment()->startTransaction(status, tpb->getBufferLength(status), tpb->getBuffer(status));
        tpb->dispose();
        return 0;
    });
    return t;
}

std::int64_t Connection::executeCommitted(std::string_view sql, const std::vector<Value>& params) {
    Transaction t = begin();
    const auto n = t.execute(sql, params);
    t.commit();
    return n;
}

void Connection::close() { impl_->close(); }
bool Connection::isOpen() const { return impl_ && impl_->att; }
const ConnectionParams& Connection::params() const { return impl_->params; }

void Connection::dropDatabase() {
    guarded(*impl_->client, [&](ThrowStatusWrapper* status) {
        impl_->attachment()->dropDatabase(status);
        impl_->att = nullptr;
        return 0;
    });
}

} // namespace voral::db
