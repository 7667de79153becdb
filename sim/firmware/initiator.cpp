// The hardware initiator: logins, persistent logins, and the lists of sessions and targets.
#include "sim/firmware/initiator.hpp"

#include <strings.h>

#include <algorithm>

#include "sim/firmware/attributes.hpp"
#include "sim/firmware/boot_regions.hpp"
#include "sim/firmware/erase.hpp"
#include "sim/firmware/network.hpp"
#include "sim/model/command.hpp"

namespace voka::sim {
namespace {

constexpr std::size_t kNameWidth = 224;
constexpr std::size_t kOptionsSize = 600;
constexpr std::uint32_t kNoTimeout = 0xFFFFFFFF;

constexpr unsigned kInvalidSession = 31;
// Additional statuses.
constexpr unsigned kSessionExists = 17;
constexpr unsigned kHostUnreachable = 19;
constexpr unsigned kAuthenticationFailed = 44;
constexpr unsigned kTargetNotFound = 46;
constexpr unsigned kDigestMismatch = 100;

Initiator& initiator_of(const Request& request) {
    return request.function().state<Initiator>();
}

// Ignores case, so names that differ only in capitals count as the same target or initiator.
bool same_name(const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// Finds the stored session with the same target, portal, initiator name and qualifier. Flags,
// options and status play no part, and a stored discovery session is never returned.
Session* find_like(Initiator& initiator, const Session& wanted) {
    const auto found = std::ranges::find_if(initiator.sessions, [&](const Session& session) {
        return same_name(session.target_name, wanted.target_name) && session.portal == wanted.portal &&
               same_name(session.initiator_name, wanted.initiator_name) && session.qualifier == wanted.qualifier &&
               !session.is_discovery();
    });
    return found != initiator.sessions.end() ? &*found : nullptr;
}

// Numbers the session and stores it. Handles count upwards and are not given out again after a
// drop. The list keeps the returned reference valid while other sessions come and go.
Session& keep(Initiator& initiator, Session session) {
    session.handle = initiator.next_handle++;
    return initiator.sessions.emplace_back(std::move(session));
}

// The handle is copied first because the argument may be the very element being erased. The
// caller's reference is dead afterwards.
void drop(Initiator& initiator, const Session& session) {
    std::erase_if(initiator.sessions, [handle = session.handle](const Session& s) { return s.handle == handle; });
}

// Derived rather than stored: session 0x101 has connection 0x4101.
std::uint32_t connection_handle(const Session& session) {
    return session.handle + 0x4000;
}

// ---- Logging in and out ----

Credential credential_at(const Image& options, std::size_t name, std::size_t lengths) {
    // The secret follows the 256 bytes of the name, and its length the name's length. With the
    // name at 320 and lengths at 596, the secret starts at 576 and its length is at 598. More than
    // 16 bytes are never taken.
    const std::size_t secret_length = std::min<std::size_t>(options.u16(lengths + 2), 16);
    return {options.text(name, 256).substr(0, options.u16(lengths)),
            Image(options.bytes(name + 256, secret_length)).string()};
}

/// The additional status with which the network refuses a login, or 0.
unsigned refusal_of(Storage& storage, const Session& session) {
    // The order of the checks decides which status a login gets when several would apply:
    // reachability, target, authentication, then digests.
    if (!storage.reaches(session.portal)) return kHostUnreachable;
    const ScsiTarget* target = storage.find(session.target_name);
    if (!session.is_discovery() && (target == nullptr || !target->listens_at(session.portal))) return kTargetNotFound;

    // A session that is not for discovery has a target by now, since the check above returned
    // otherwise. For discovery the target may be null and is not touched.
    const LoginPolicy& policy = session.is_discovery() ? storage.discovery : target->policy;
    const Image& options = session.options;
    const bool chap = options.u8(40) == 1;
    const Credential presented = chap ? credential_at(options, 320, 596) : Credential{};
    // Mutual authentication counts only together with CHAP; without CHAP both credentials are
    // empty and the policy decides whether that will do.
    const Credential expected = chap && options.u32(44) == 1 ? credential_at(options, 48, 592) : Credential{};
    if (!policy.admits(presented, expected)) return kAuthenticationFailed;
    return !policy.digests && (options.u8(21) != 0 || options.u8(22) != 0) ? kDigestMismatch : 0;
}

Session session_asked_for(const Request& request) {
    const Image& payload = request.payload;
    Session session{.target_name = payload.text(0, kNameWidth),
                    .portal = Portal::at(payload, 224, 248),
                    .initiator_name = payload.text(1128, kNameWidth),
                    .qualifier = payload.u16(524),
                    .flags = payload.u32(508),
                    .extended_timeout = payload.u32(520),
                    .options = Image(payload.bytes(528, kOptionsSize))};
    // The default must be filled in before any search, because stored sessions carry the full
    // initiator name and an empty one would not match them.
    if (session.initiator_name.empty()) session.initiator_name = initiator_of(request).name;
    // All ones means that the caller leaves the timeout to the adapter's default.
    if (session.extended_timeout == kNoTimeout) {
        session.extended_timeout = request.adapter().state<ControllerAttributes>().default_extended_timeout;
    }
    return session;
}

/// What was asked for, and the segment size that the firmware chose.
Image negotiated_options(const Session& session) {
    // Works on a copy, so the session itself keeps the 0 that was asked for.
    Image options = session.options;
    if (options.u32(32) == 0) options.put_u32(32, 1448);
    return options;
}

// Opens a session, either a new one or a closed one already stored, such as a persistent login.
// The refusal is checked before anything is stored, so a failed login leaves no trace.
void log_in(Request& request) {
    Initiator& initiator = initiator_of(request);
    const Session wanted = session_asked_for(request);
    Session* session = find_like(initiator, wanted);
    if (session != nullptr && session->is_open()) return request.fail(kFailed, kSessionExists);
    if (const unsigned refusal = refusal_of(request.host().state<Storage>(), wanted)) {
        return request.fail(kFailed, refusal);
    }
    if (session == nullptr) session = &keep(initiator, wanted);
    session->status = Session::kOpen;
    // A reused record takes the new options but keeps its handle, flags and timeout, so logging in
    // does not change whether it is persistent.
    session->options = wanted.options;

    request.answer.put_u32(0, session->handle);
    request.answer.put_u32(4, session->status);
    request.answer.put_u32(8, connection_handle(*session));
    request.answer.put_u32(12, session->flags);
    request.answer.put_bytes(16, negotiated_options(*session).bytes());
}

void log_out(Request& request) {
    Initiator& initiator = initiator_of(request);
    Session* session = initiator.find(request.payload.u32(0));
    if (session == nullptr) return request.fail(kInvalidSession);
    // Matters for a persistent login, which stays in the list as closed; any other session is
    // dropped next.
    session->status = Session::kClosed;
    if (!session->is_persistent()) drop(initiator, *session);
}

// Stores a login without contacting the target. A new record starts closed, while an open session
// that matches stays open and becomes persistent through its new flags.
void add_persistent_login(Request& request) {
    Initiator& initiator = initiator_of(request);
    const Session wanted = session_asked_for(request);
    if (!wanted.is_persistent()) return request.fail(kIllegalField);
    Session* session = find_like(initiator, wanted);
    if (session == nullptr) session = &keep(initiator, wanted);
    session->flags = wanted.flags;
    session->options = wanted.options;
}

void delete_persistent_login(Request& request) {
    const Image& payload = request.payload;
    // The upper half of this word must be 0x8000 and the lower half is the qualifier: 0x80000002
    // names qualifier 2.
    if (payload.u32(252) >> 16 != 0x8000) return request.fail(kIllegalField);
    Initiator& initiator = initiator_of(request);
    Session* session = find_like(initiator, {.target_name = payload.text(0, kNameWidth),
                                             .portal = Portal::at(payload, 224, 248),
                                             .initiator_name = payload.text(256, kNameWidth),
                                             .qualifier = payload.u16(252)});
    if (session == nullptr) return request.fail(kInvalidSession);
    // An open session outlives its persistent login. Now marked as not persistent, it disappears
    // at logout or at the next reboot.
    session->flags |= Session::kNotPersistent;
    if (!session->is_open()) drop(initiator, *session);
}

// On a reboot, sessions that are not persistent and discovery's findings vanish. The remaining
// logins are tried again against the storage as it is now.
void log_in_persistently(Adapter& adapter) {
    for (Function* function : adapter.functions_of(Protocol::iscsi)) {
        Initiator& initiator = function->state<Initiator>();
        initiator.discovered.clear();
        std::erase_if(initiator.sessions, [](const Session& session) { return !session.is_persistent(); });
        for (Session& session : initiator.sessions) {
            const bool refused = refusal_of(adapter.host.state<Storage>(), session) != 0;
            // A failed login does not count as open, so a later login command can still open the
            // same record.
            session.status = refused ? Session::kLoginFailed : Session::kOpen;
        }
    }
}

void erase_persistent_logins(Function& function) {
    Initiator& initiator = function.state<Initiator>();
    initiator.discovered.clear();
    // Open sessions survive the erase, but lose their persistence below and so go at logout or
    // reboot.
    std::erase_if(initiator.sessions, [](const Session& session) { return !session.is_open(); });
    for (Session& session : initiator.sessions) session.flags |= Session::kNotPersistent;
    function.port().forget<BootRegions>();
}

// ---- Sessions ----

void list_sessions(Request& request) {
    if (request.payload.u32(0) != 0xC0) return request.fail(kIllegalField);
    std::size_t count = 0;
    for (const Session& session : initiator_of(request).sessions) {
        // The count advances only for sessions that are listed, so the handles stay packed from
        // byte 8 on.
        if (!session.is_discovery()) request.answer.put_u32(8 + 4 * count++, session.handle);
    }
    request.answer.put_u32(0, count);
    // Room for one handle is counted even when there are none: 12 bytes for no session or one, 20
    // for three.
    request.needs(8 + 4 * std::max<std::size_t>(count, 1));
}

void put_connection(Request& request, const Session& session, std::size_t at) {
    const auto& network = request.function().state<Network>();
    // The source address is of the same family as the portal. Its port is made from the handle and
    // stays within 49152 to 65535: handle 0x101 gives 49409.
    const Portal source{network.address_of(session.portal.is_ipv6() ? Network::kLinkLocal : Network::kIpv4),
                        49152 + session.handle % 16384};
    Image& answer = request.answer;
    answer.put_u32(at, connection_handle(session));
    answer.put_u32(at + 4, session.is_open() ? 1 : 0);
    answer.put_u16(at + 14, 1);
    source.put(answer, at + 20, at + 8);
    session.portal.put(answer, at + 44, at + 10);
    // The first 20 bytes of the options belong to the session and are reported by get_session; the
    // connection carries the other 580.
    answer.put_bytes(at + 92, negotiated_options(session).bytes(20, 580));
}

void get_session(Request& request, Session& session) {
    Image& answer = request.answer;
    answer.put_u32(0, session.handle);
    answer.put_u32(4, session.status);
    answer.put_bytes(8, Bytes{0x40, 0x00, 0x01, 0x37});
    // The qualifier goes out high byte first, so 0x0102 becomes 1, 2.
    answer.put_u8(12, session.qualifier >> 8);
    answer.put_u8(13, session.qualifier);
    // The handle's low byte, 1 for handle 0x101, or 0 while the session is not open.
    answer.put_u16(14, session.is_open() ? session.handle % 256 : 0);
    answer.put_u32(16, session.flags);
    answer.put_u16(20, 1);
    answer.put_text(24, kNameWidth, session.target_name);
    answer.put_text(248, kNameWidth, session.initiator_name);
    answer.put_bytes(472, session.options.bytes(0, 20));
    put_connection(request, session, 492);
}

// Built afresh from the handle each time, so that set_configuration can compare what it receives
// with what get_configuration reported.
Image mapping_of(const Session& session) {
    Image mapping(36);
    mapping.put_u16(16, session.handle % 256);
    return mapping;
}

void get_configuration(Request& request, Session& session) {
    request.answer.put_u32(0, session.handle);
    request.answer.put_u32(4, session.extended_timeout);
    request.answer.put_u8(8, 1);
    request.answer.put_text(12, kNameWidth, session.target_name);
    request.answer.put_bytes(240, mapping_of(session).bytes());
    // The mapping ends the answer: 240 + 36 = 276.
    request.needs(276);
}

void set_configuration(Request& request, Session& session) {
    const Image& payload = request.payload;
    // The caller must send back the target name and mapping it read. From the timeout on, the
    // request's fields lie 4 bytes later than in get_configuration's answer, because a mask of
    // given fields follows the handle.
    if (payload.u8(12) != 1 || payload.text(16, kNameWidth) != session.target_name ||
        payload.bytes(244, 36) != mapping_of(session).bytes()) {
        return request.fail(kIllegalField);
    }
    // Without bit 0 the timeout stays as it is, and the request still succeeds.
    if ((payload.u32(4) & 1) != 0) session.extended_timeout = payload.u32(8);
}

void set_boot_target(Request& request, Session& session) {
    // Replaces the whole word, so the caller must repeat the flags it wants to keep: 0x140 is a
    // normal, persistent boot session, and a set bit 0 would end its persistence.
    session.flags = request.payload.u32(4);
}

/// For a command that begins with a session's handle.
template <void (*handler)(Request&, Session&)>
void with_session(Request& request) {
    // Handlers wrapped by this can rely on a session that exists; an unknown handle is answered
    // here.
    Session* session = initiator_of(request).find(request.payload.u32(0));
    if (session == nullptr) return request.fail(kInvalidSession);
    handler(request, *session);
}

// ---- Targets, whose identifiers count from 1 ----

void list_targets(Request& request) {
    if (request.payload.u32(4) != 0xE) return request.fail(kIllegalField);
    const Initiator& initiator = initiator_of(request);
    // An identifier is just a position in this order, which report_target must share. It can come
    // to mean another target once sessions or discoveries change.
    std::vector<KnownTarget> targets = initiator.session_targets();
    targets.insert(targets.end(), initiator.discovered.begin(), initiator.discovered.end());
    request.answer.put_u32(0, targets.size());
    for (std::size_t i = 0; i < targets.size(); ++i) {
        request.answer.put_u32(4 + 8 * i, i + 1);
        request.answer.put_u32(8 + 8 * i, targets[i].portals.size());
    }
    request.needs(4 + 8 * targets.size());
}

/// Each portal is reported as a group of its own.
void report_target(Request& request) {
    const std::vector<KnownTarget> in_use = initiator_of(request).session_targets();
    const std::vector<KnownTarget>& discovered = initiator_of(request).discovered;
    const std::size_t id = request.payload.u32(0);
    // Zero must be refused before the subtraction below, which would wrap.
    if (id == 0 || id > in_use.size() + discovered.size()) return request.fail(kIllegalField);

    // With two targets in use, identifier 3 is the first discovered one.
    const KnownTarget& target = id <= in_use.size() ? in_use[id - 1] : discovered[id - 1 - in_use.size()];
    Image& answer = request.answer;
    answer.put_u32(0, id);
    answer.put_text(4, kNameWidth, target.name);
    answer.put_u32(260, target.portals.size());
    std::size_t at = 264;
    for (const Portal& portal : target.portals) {
        answer.put_u16(at, portal.group_tag);
        answer.put_u16(at + 2, 1);
        portal.put(answer, at + 4, at + 28);
        // Two portals end at 264 + 2 * 552 = 1368, which is then the size needed.
        at += 552;
    }
    request.needs(at);
}

// The 1164 bytes of get_session are where its connection ends: 492 + 92 + 580. The handlers
// registered with at_least work out their size and pass it to needs().
const Commands kCommands{
    {6, 14, 0, exactly(1164), with_session<get_session>},
    {6, 16, 0, at_least(276), with_session<get_configuration>},
    {6, 17, 0, exactly(280), with_session<set_configuration>},
    {6, 23, 0, exactly(1420), log_in},
    {6, 24, 0, exactly(4), log_out},
    {6, 27, 0, exactly(1420), add_persistent_login},
    {6, 28, 0, exactly(480), delete_persistent_login},
    {6, 29, 0, at_least(8), list_sessions},
    {6, 30, 0, at_least(12), list_targets},
    {6, 32, 0, at_least(4), report_target},
    {6, 53, 0, exactly(528), with_session<set_boot_target>},
};

const OnReboot kReboot{{log_in_persistently}};
const OnErase kErase{{kIscsiRegion, erase_persistent_logins}};

// Sets bytes 0 to 19, the part that get_session reports as the session's own.
Image usual_options() {
    Image options(kOptionsSize);
    options.put_u8(0, 0x0F);
    options.put_u32(4, 8192);
    options.put_u32(8, 262144);
    options.put_u16(12, 1);
    options.put_u16(14, 1);
    options.put_u16(16, 2);
    options.put_u16(18, 20);
    return options;
}

}  // namespace

Initiator::Initiator(Function& owner) : function(owner), name("iqn.2000-01.test:initiator"), alias("initiator") {
    // The status is set directly, so this session is open whether or not the storage would admit
    // the login.
    if (owner.adapter.host.name == "full" && owner.unit == 0) {
        add_session("iqn.2000-01.test:disk0").status = Session::kOpen;
    }
}

Session* Initiator::find(std::uint32_t handle) {
    const auto found = std::ranges::find(sessions, handle, &Session::handle);
    return found != sessions.end() ? &*found : nullptr;
}

Session& Initiator::add_session(const std::string& target_name, const Portal& portal) {
    Session session{.target_name = target_name, .portal = portal, .initiator_name = name, .options = usual_options()};
    // The portal is ignored here, so a second session to the same target gets another qualifier
    // even through another portal. The lambda sees each raised value: with 0 and 1 taken, the
    // session gets 2.
    const auto clashes = [&](const Session& other) {
        return same_name(other.target_name, target_name) && other.qualifier == session.qualifier;
    };
    while (std::ranges::any_of(sessions, clashes)) ++session.qualifier;
    return keep(*this, session);
}

// Groups the sessions by target, in the order of each target's first session. Two sessions through
// different portals give one target with two portals; a repeated portal is listed once.
std::vector<KnownTarget> Initiator::session_targets() const {
    std::vector<KnownTarget> targets;
    for (const Session& session : sessions) {
        if (session.is_discovery()) continue;
        auto target = std::ranges::find(targets, session.target_name, &KnownTarget::name);
        // Inserting may move the vector's elements, so the iterator is taken anew from the result.
        if (target == targets.end()) target = targets.insert(target, {session.target_name});
        if (std::ranges::count(target->portals, session.portal) == 0) target->portals.push_back(session.portal);
    }
    return targets;
}

}  // namespace voka::sim
