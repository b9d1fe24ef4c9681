#pragma once
// Scenario commands of the TCAS gauge and other gauges' named variables:
// `tcas present|absent` and `expect named`.
namespace cvhost {
void register_tcas_scenario_commands();
}
