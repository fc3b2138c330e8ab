#pragma once
// The batch tool's command-line options, shared by its command groups.
#include <QString>
#include <QStringList>

#include <optional>
#include <span>

namespace cli {

// An option with a value, "--name VALUE" or "--name=VALUE", stored in field.
template <typename Options> struct ValuedOption {
    const char* name;
    std::optional<QString> Options::*field;
    const char* needs; // what the value is, for the error text
};

// An option without a value that sets field.
template <typename Options> struct FlagOption {
    const char* name;
    bool Options::*field;
};

// Fills opts from args: the options listed, and everything else that does not start with
// '-' into opts.positional. Returns an error text on a malformed command line (an unknown
// option, a valued option at the end without its value), empty otherwise.
template <typename Options>
QString ParseOptions(const QStringList& args, std::span<const ValuedOption<Options>> valued,
                     std::span<const FlagOption<Options>> flags, Options& opts) {
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        bool matched = false;
        for (const auto& v : valued) {
            const QLatin1String name(v.name);
            if (a == name) {
                if (i + 1 >= args.size())
                    return QStringLiteral("%1 needs %2").arg(name, QLatin1String(v.needs));
                opts.*(v.field) = args[++i];
                matched = true;
            } else if (a.startsWith(QString(name) + u'=')) {
                opts.*(v.field) = a.mid(name.size() + 1);
                matched = true;
            }
            if (matched) break;
        }
        for (const auto& f : flags) {
            if (matched) break;
            if (a == QLatin1String(f.name)) {
                opts.*(f.field) = true;
                matched = true;
            }
        }
        if (matched) continue;
        if (a.startsWith(u'-') && a.size() > 1) return QStringLiteral("unknown option: %1").arg(a);
        opts.positional << a;
    }
    return {};
}

} // namespace cli
