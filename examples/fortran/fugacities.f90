! Fugacities of H2O and CO2 in a CORK fluid at three points, its partial
! molar volumes at one and the pressure of one of its isochores, and the
! species of a graphite-saturated C-O-H fluid at an oxygen buffer: the C++
! example, through the Fortran module.
program fugacities
  use, intrinsic :: iso_c_binding, only: c_double
  use fluidsuite
  implicit none
  real(c_double), parameter :: p(3) = [2000d0, 10000d0, 20000d0], t(3) = [800d0, 1000d0, 1200d0]
  type(fs_fluid) :: cork, graphite
  type(fs_setup) :: buffer
  type(fs_point) :: r
  type(fs_derivatives) :: d
  real(c_double) :: pressure
  integer :: ierr, i, n, species(12)

  call fs_fluid_create(cork, 5, ierr)  ! Holland & Powell CORK, X(CO2) as the composition
  call check(ierr)
  print '(a)', 'CORK, X(CO2) = 0.3', '    P/bar      T/K    f(H2O)/bar    f(CO2)/bar  V/(cm3/mol)'
  do i = 1, 3
    call fs_evaluate(cork, p(i), t(i), 0.3d0, r, ierr)
    print '(f9.0, f9.0, 2es14.6, f13.4)', p(i), t(i), exp(r%ln_f(fs_h2o)), exp(r%ln_f(fs_co2)), r%v_cm3_per_mol
  end do
  call fs_evaluate(cork, 10000d0, 1000d0, 0.3d0, r, ierr, derivatives=d)  ! with its derivatives
  print '(a, f0.4, a, f0.4, a)', 'partial volumes at 10000 bar, 1000 K: H2O ', d%vbar(fs_h2o), ', CO2 ', &
    d%vbar(fs_co2), ' cm3/mol'
  ! Where the fluid has 40 cm3/mol at 873.15 K.
  call fs_isochore(cork, fs_isochore_volume, 40d0, 873.15d0, 0.3d0, pressure, r, ierr)
  print '(a, f0.3, a)', 'isochore of 40 cm3/mol at 873.15 K: ', pressure, ' bar'
  call fs_free(cork)

  ! Graphite-saturated C-O-H fluid, hybrid EoS, one log10 unit below the fluid
  ! of maximum H2O content (buffer 2, the dialogue's default).
  call fs_setup_create(buffer, 8, ierr)
  call check(ierr)
  call fs_choice(buffer, 'buffer', 2, ierr)
  call check(ierr)
  call fs_choice(buffer, 'offset', -1d0, ierr)
  call check(ierr)
  call fs_fluid_create(graphite, buffer, ierr)
  call check(ierr)
  call fs_free(buffer)
  call fs_evaluate(graphite, 5000d0, 850d0, 1d0, r, ierr)  ! no composition variable: pass 1
  do i = 1, r%notice_count
    write (*, '(a)', advance='no') fs_notice(graphite, 1, i)
  end do
  if (r%status /= fs_point_ok) then
    print '(2a)', 'no speciation: ', fs_status_name(r%status)
    error stop 1
  end if
  print '(/, a, g0.6)', 'Graphite-saturated C-O-H fluid, 5000 bar, 850 K: ln f(O2) = ', r%ln_fo2
  call fs_model_species(8, species, n)
  do i = 1, n
    if (r%y(species(i)) > 0) print '(4a, es13.6)', '  y(', fs_species_name(species(i)), ')', ' = ', r%y(species(i))
  end do
  call fs_free(graphite)

contains

  subroutine check(ierr)
    integer, intent(in) :: ierr
    if (ierr /= fs_ok) then
      print '(2a)', 'fluidsuite: ', fs_last_error()
      error stop 1
    end if
  end subroutine check

end program fugacities
