#pragma once
// The batch tool's exit statuses, shared by its command groups.

namespace cli {

enum Exit { Ok = 0, Failed = 1, Usage = 2 };

} // namespace cli
