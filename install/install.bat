@echo off
rem Installs the Corvane Boeing 737-200 Advanced into the simulator's folder:
rem   install.bat "C:\Program Files\Microsoft Games\Flight Simulator 9"
rem Run it from the folder it came in. It copies Gauges\Corvane.gau, the aircraft folder
rem Aircraft\Mossgate, the flight model of the simulator's own 737 (Aircraft\b737_400) into it
rem and, only where the simulator has none, FSSound.dll. It changes nothing else and can be
rem run again, over an earlier install too.
setlocal EnableExtensions DisableDelayedExpansion
set "HERE=%~dp0"
if "%~1"=="" goto usage
set "SIM=%~1"
if not exist "%SIM%\fs9.exe" goto not_simulator
set "STOCK=%SIM%\Aircraft\b737_400"
if not exist "%STOCK%\aircraft.cfg" goto no_stock
rem A wildcard inside quotes finds nothing under some command interpreters: from the folder.
set "AIR="
pushd "%STOCK%"
for %%f in (*.air) do set "AIR=%%f"
popd
if not defined AIR goto no_stock
set "AIR=%STOCK%\%AIR%"
if not exist "%HERE%Gauges\Corvane.gau" goto incomplete
if not exist "%HERE%Aircraft\Mossgate\aircraft.cfg" goto incomplete
if not exist "%HERE%FSSound.dll" goto incomplete

set "AIRCRAFT=%SIM%\Aircraft\Mossgate"
if not exist "%SIM%\Gauges\" mkdir "%SIM%\Gauges"
copy /y "%HERE%Gauges\Corvane.gau" "%SIM%\Gauges\Corvane.gau" >nul
if errorlevel 1 goto failed
echo Copied Gauges\Corvane.gau
xcopy "%HERE%Aircraft\Mossgate" "%AIRCRAFT%\" /e /i /y /q >nul
if errorlevel 1 goto failed
echo Copied Aircraft\Mossgate
rem The flight model is the simmer's own: the stock 737's .air file under the name the
rem entries give (sim=Corvane737), and its aircraft.cfg sections below the entries (weights,
rem engines, contact points, lights...), all but its own entries and [General].
copy /y "%AIR%" "%AIRCRAFT%\Corvane737.air" >nul
if errorlevel 1 goto failed
echo Copied the flight model %AIR% as Aircraft\Mossgate\Corvane737.air
set "CFG=%AIRCRAFT%\aircraft.cfg"
copy /y "%HERE%Aircraft\Mossgate\aircraft.cfg" "%CFG%" >nul
if errorlevel 1 goto failed
>>"%CFG%" echo.
>>"%CFG%" echo ; From %STOCK%\aircraft.cfg:
set "KEEP="
for /f "usebackq delims=" %%l in ("%STOCK%\aircraft.cfg") do (
  set "LINE=%%l"
  call :section
  if defined KEEP >>"%CFG%" echo.%%l
)
echo Added the flight sections of %STOCK%\aircraft.cfg to Aircraft\Mossgate\aircraft.cfg
rem Several add-ons share FSSound.dll: a copy already there is theirs and stays.
if exist "%SIM%\FSSound.dll" goto keep_sound_library
copy /y "%HERE%FSSound.dll" "%SIM%\FSSound.dll" >nul
if errorlevel 1 goto failed
echo Copied FSSound.dll
goto installed
:keep_sound_library
echo Kept the FSSound.dll already in the simulator's folder, which other add-ons share.
:installed
echo The Corvane 737-200 Advanced is installed: select it under Boeing, 737-200 Advanced.
exit /b 0

rem Only a section header changes what is copied: the entries' sections are left out.
:section
if not "%LINE:~0,1%"=="[" goto :eof
set "KEEP=1"
if /i "%LINE:~0,8%"=="[fltsim." set "KEEP="
if /i "%LINE:~0,9%"=="[general]" set "KEEP="
goto :eof

:usage
echo Usage: install.bat "FOLDER OF THE SIMULATOR"
echo   for example: install.bat "C:\Program Files\Microsoft Games\Flight Simulator 9"
exit /b 2
:not_simulator
echo %SIM% is not the simulator's folder: it has no fs9.exe. Nothing was changed.
exit /b 1
:no_stock
echo The simulator's own Boeing 737-400 is missing (%STOCK% with its aircraft.cfg and .air file):
echo this aircraft takes its flight model, model, sounds and textures from it. Nothing was changed.
exit /b 1
:incomplete
echo Run install.bat from the folder it came in, with Gauges, Aircraft and FSSound.dll beside it.
echo Nothing was changed.
exit /b 1
:failed
echo Copying failed: is the simulator running, or the folder read-only?
exit /b 1
