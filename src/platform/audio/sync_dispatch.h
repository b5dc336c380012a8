// The sync thread's life: started when a real-time device opens, stopped by freeAll.
#pragma once

namespace zv::audio::detail {

void startSyncThread();
void stopSyncThread();

}  // namespace zv::audio::detail
