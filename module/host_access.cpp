#include "module/host_access.h"

#include "module/random.h"
#include "module/reset.h"

extern "C" {
extern const corvane_host_access_record corvane_host_access;
CV_HIDDEN_RECORD(CORVANE_HOST_ACCESS_SECTION)
const corvane_host_access_record corvane_host_access = {1,
                                                        cv::state_table,
                                                        cv::state_table_size,
                                                        cv::reset_module_state,
                                                        cv::seed_random,
                                                        cv::gauge_catalogue,
                                                        cv::catalogue_size};
}
